  .replace(/[\u2000-\u206F\\'!"#$%&()*+,./:;<=>?@[\]^`{|}~]/g, '')
  .replace(/\s/g, '-');
const quote = `it's`;
