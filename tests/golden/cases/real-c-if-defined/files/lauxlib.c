/*
 * Directives in several spacings surround a macro and a function returning its stat argument.
 */
#if defined(LUA_USE_POSIX)
#include <sys/wait.h>
#endif

#if !defined(l_inspectstat)	/* { */
/* Expands to nothing, so neither argument is evaluated. */
#define l_inspectstat(stat,what)  /* no op */
#endif

#  elif defined(LUA_USE_WINDOWS)
static int luaL_execresult (lua_State *L, int stat)
{
  return stat;
}
