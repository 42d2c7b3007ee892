const s: string = `it's ${x}`;
const r = /"/g; // comment
obj.get(1);
