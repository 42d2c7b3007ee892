(define-library (srfi 1)
  (define (call-with-input-bytevector bv proc)
    (set! x (define-syntax-foo bv)))
  (define-syntax my-if (syntax-rules () ((_ c) c))))
