-- primes.hs - the first primes, by trial division.
module Main (main) where

import Data.List (intercalate)

{- isPrime tests divisors up to the square root;
   numbers below two are not prime. -}
isPrime :: Int -> Bool
isPrime n
  | n < 2 = False
  | otherwise = all (\d -> n `mod` d /= 0) (takeWhile (\d -> d * d <= n) [2 ..])

primes :: [Int]
primes = filter isPrime [2 ..]

showList' :: [Int] -> String
showList' xs = intercalate ", " (map show xs) ++ ['.']

main :: IO ()
main = do
  let firstTen = take 10 primes
  putStrLn ("first primes: " ++ showList' firstTen)
