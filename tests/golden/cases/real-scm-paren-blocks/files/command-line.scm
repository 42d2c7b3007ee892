(define (compile args)
    (define (error fmt . args)
      (apply shell-usage usage-name #t
             (string-append "error: " fmt "~%") args))

    (define (parse args out)
      (cond
       ((null? args) out)))
  (parse args (quote ())))
(define usage-name "guile")
