static int
lua_checkstack (lua_State *L, int n) /* grows the stack */
{
  return n;
}

int luaL_len(lua_State *L, int idx) // length of a value
{
  return 0;
}
