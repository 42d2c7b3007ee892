# wordcount.py - counts the words of text files and lists the commonest.
import sys
from collections import Counter


class WordCounter:
    """Collects word counts over several files."""

    def __init__(self):
        self.counts = Counter()

    def add_file(self, path):
        with open(path, encoding='utf-8') as f:
            for line in f:
                self.counts.update(w.lower() for w in line.split())

    def top(self, n=10):
        return self.counts.most_common(n)


def main(args):
    wc = WordCounter()
    for path in args:
        wc.add_file(path)
    for word, count in wc.top():
        print(f"{count:6d} {word}")
    return 0 if args else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
