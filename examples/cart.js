// cart.js - a small shopping cart with prices in cents.
'use strict';

/* Adds an item, or raises its quantity when it is already there. */
function addItem(cart, name, price, qty = 1) {
  const line = cart.find((l) => l.name === name);
  if (line) {
    line.qty += qty;
  } else {
    cart.push({ name, price, qty });
  }
  return cart;
}

const total = (cart) => {
  let sum = 0;
  for (const l of cart) sum += l.price * l.qty;
  return sum;
};

const cart = [];
addItem(cart, "apple", 45, 3);
addItem(cart, 'pear', 60);
console.log("total: " + (total(cart) / 100).toFixed(2));
