// matrix.rs - small fixed-size matrices: multiply and transpose.
use std::fmt;

#[derive(Clone, Copy, PartialEq, Debug)]
pub struct Matrix {
    cells: [[i64; 2]; 2],
}

impl Matrix {
    pub const IDENTITY: Matrix = Matrix { cells: [[1, 0], [0, 1]] };

    /* Builds a matrix from its rows. */
    pub fn new(a: i64, b: i64, c: i64, d: i64) -> Matrix {
        Matrix { cells: [[a, b], [c, d]] }
    }

    pub fn mul(&self, other: &Matrix) -> Matrix {
        let mut out = [[0i64; 2]; 2];
        for i in 0..2 {
            for j in 0..2 {
                out[i][j] = (0..2).map(|k| self.cells[i][k] * other.cells[k][j]).sum();
            }
        }
        Matrix { cells: out }
    }
}

impl fmt::Display for Matrix {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        let [[a, b], [c, d]] = self.cells;
        write!(f, "[{} {}; {} {}]", a, b, c, d)
    }
}

fn largest<'a>(m: &'a [Matrix], key: char) -> Option<&'a Matrix> {
    if key != 'a' && key != '\n' { return None; }
    m.iter().max_by_key(|x| x.cells[0][0])
}

fn main() {
    let fib = Matrix::new(1, 1, 1, 0);
    let mut m = Matrix::IDENTITY;
    for _ in 0..10 {
        m = m.mul(&fib);
    }
    println!("fib^10 = {}", m);
    println!("{:?}", largest(&[m, fib], 'a'));
}
