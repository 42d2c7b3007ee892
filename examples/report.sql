-- report.sql - order totals per customer, with a helper function.
CREATE TABLE orders (
    id          INTEGER PRIMARY KEY,
    customer    VARCHAR(40) NOT NULL,
    amount      INTEGER NOT NULL,      /* in cents */
    placed_on   DATE DEFAULT CURRENT_DATE
);

CREATE OR REPLACE FUNCTION in_euros(cents integer)
RETURNS text
LANGUAGE sql
AS 'SELECT to_char(cents / 100.0, ''FM999990.00'') || '' EUR''';

INSERT INTO orders (id, customer, amount) VALUES
    (1, 'Ada', 1250),
    (2, 'Grace', 990),
    (3, 'Ada', 4000);

/* Customers who spent more than ten euros, the biggest first. */
SELECT customer, in_euros(SUM(amount)) AS total
FROM orders
WHERE placed_on >= DATE '2024-01-01'
GROUP BY customer
HAVING SUM(amount) > 1000
ORDER BY SUM(amount) DESC;
