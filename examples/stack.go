// stack.go - a stack of integers and a tiny reverse Polish calculator.
package main

import (
	"fmt"
	"strconv"
	"strings"
)

// Stack holds integers; the last one pushed comes off first.
type Stack struct {
	items []int
}

func (s *Stack) Push(v int) {
	s.items = append(s.items, v)
}

func (s *Stack) Pop() int {
	v := s.items[len(s.items)-1]
	s.items = s.items[:len(s.items)-1]
	return v
}

/* eval works through the words of expr, e.g. "3 4 + 2 *". */
func eval(expr string) int {
	var s Stack
	for _, w := range strings.Fields(expr) {
		switch w {
		case "+", "*":
			b, a := s.Pop(), s.Pop()
			if w[0] == '+' {
				s.Push(a + b)
			} else {
				s.Push(a * b)
			}
		default:
			n, _ := strconv.Atoi(w)
			s.Push(n)
		}
	}
	return s.Pop()
}

func main() {
	fmt.Println(eval("3 4 + 2 *"))
}
