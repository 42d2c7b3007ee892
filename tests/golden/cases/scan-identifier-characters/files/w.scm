(define (call-with-x a) (if a (set! b 1)))
(define-syntax x-if
  (x.if if-x if? if))
#if x#if	if ; define-syntax set!
