/* printable.c - prints the printable ASCII characters, 16 to a line.
 * All of them, as they stand:
 *  !"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~
 * Pairs that typesetters like to join: ?` !` -- --- `` '' << >> ,, ^^ \\
 */
#include <stdio.h>
#include <string.h>

#define PER_LINE 16

static const char all[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~";

/* Writes the characters of text in rows of PER_LINE, each row tab-indented. */
static void show(const char *text)
{
	size_t i, n = strlen(text);

	for (i = 0; i < n; i++) {
		if (i % PER_LINE == 0)
			putchar(i ? '\n' : '\t');
		if (i % PER_LINE == 0 && i)
			putchar('\t');
		putchar(text[i]);
	}
	putchar('\n');
}

int main(void)
{
	show(all);
	printf("%d characters, from '%c' to '%c'\n", (int)strlen(all), all[0], '~');
	return 0;
}
