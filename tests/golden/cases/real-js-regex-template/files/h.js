  .replace(/<[!\/a-z].*?>/ig, '')
  .replace(/\/pet\/2">Jane/, 'x')
res.set('x', `it's ${x}`); // set
if (a) { return /'/.test(b) }
