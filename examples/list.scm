;;; list.scm - a few list helpers written with plain recursion.

(define (sum lst)
  ;; adds the numbers of lst
  (if (null? lst)
      0
      (+ (car lst) (sum (cdr lst)))))

(define (average lst)
  (if (null? lst)
      (error "average of an empty list")
      (/ (sum lst) (length lst))))

#| Keeps the elements for which keep? answers true;
   the result keeps their order. |#
(define (filter keep? lst)
  (cond ((null? lst) '())
        ((keep? (car lst)) (cons (car lst) (filter keep? (cdr lst))))
        (else (filter keep? (cdr lst)))))

(let ((data '(3 8 1 9 4)))
  (display "average: ")
  (display (average data))
  (display #\;)
  (newline)
  (display (filter odd? data)))
