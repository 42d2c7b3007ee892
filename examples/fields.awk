# fields.awk - sums the numeric columns of a colon-separated file.
BEGIN {
	FS = ":"
	widest = 0
}

# Remembers the largest number of fields seen.
function max(a, b) {
	return a > b ? a : b
}

{
	for (i = 1; i <= NF; i++)
		if ($i ~ /^[0-9.]+$/)
			sum[i] += $i
	widest = max(widest, NF)
}

END {
	for (i = 1; i <= widest; i++)
		printf "column %d: %s\n", i, (i in sum) ? sum[i] : "-"
}
