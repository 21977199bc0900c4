# The line that `console-exercises` shows for each program. Every program that exercises/
# builds needs one: the configuration stops on a program without it.
set(program_quadratic "the roots of a quadratic equation with integer coefficients")
set(program_rootofsquares "the square root of the sum of the squares of two reals")
set(program_cformula "c = (a^2 + b^2)^2 in 16-bit integers, and its square root")
set(program_hypotenuse "the hypotenuse of a right triangle from its integer legs")
set(program_rootdiff "a real less its square root")
set(program_funcvalue "the cosine of a real, in radians")
set(program_addition "the sum of two integers")
set(program_formulas "three formulas on two integers, computed in order")
set(program_derivative "the derivative of a power function")
set(program_matrixmax "the largest element of a square matrix")
set(program_matrixprint "a matrix typed an element at a time, shown a row per line")
