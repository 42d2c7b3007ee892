ab
int x;
lastafter
never
