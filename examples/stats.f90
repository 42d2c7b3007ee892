! stats.f90 - mean and standard deviation of a few measurements.
program stats
  implicit none
  real :: samples(6) = (/ 2.0, 4.0, 4.0, 5.0, 7.0, 9.0 /)

  call report(samples, size(samples))

contains

  real function mean(x, n)
    integer, intent(in) :: n
    real, intent(in) :: x(n)
    mean = sum(x) / n
  end function mean

  subroutine report(x, n)
    integer, intent(in) :: n
    real, intent(in) :: x(n)
    real :: m, var
    integer :: i

    m = mean(x, n)
    var = 0.0
    do i = 1, n
      var = var + (x(i) - m)**2
    end do
    if (n > 1) then
      print '(a, f6.2, a, f6.2)', "mean ", m, '  deviation ', sqrt(var / n)
    end if
  end subroutine report

end program stats
