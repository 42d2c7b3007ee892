// queue.ts - a bounded first-in first-out queue.
interface Queue<T> {
  items: T[];
  limit: number;
}

/* Makes an empty queue that holds at most limit items. */
export function makeQueue<T>(limit: number): Queue<T> {
  return { items: [], limit };
}

export function enqueue<T>(q: Queue<T>, item: T): boolean {
  if (q.items.length >= q.limit) {
    return false;
  }
  q.items.push(item);
  return true;
}

export function dequeue<T>(q: Queue<T>): T | undefined {
  return q.items.shift();
}

const q = makeQueue<string>(2);
for (const job of ["build", "test", 'deploy']) {
  if (!enqueue(q, job)) console.warn(`queue full, dropped ${job}`);
}
