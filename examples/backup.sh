#!/bin/sh
# backup.sh - copies a directory into a dated tar archive and keeps the last five.

set -eu
dest=${BACKUP_DIR:-"$HOME/backups"}

log() {
	printf '%s %s\n' "$(date +%H:%M:%S)" "$*" >&2
}

prune() {
	# keep the newest five archives
	ls -1t "$dest"/*.tar.gz 2>/dev/null | tail -n +6 | while read -r old; do
		log "removing $old"
		rm -f "$old"
	done
}

if [ $# -ne 1 ]; then
	echo "usage: backup.sh DIRECTORY" >&2
	exit 2
fi
mkdir -p "$dest"
name=$(basename "$1")
archive="$dest/$name-$(date +%Y%m%d).tar.gz"
tar -czf "$archive" "$1" && log "wrote $archive"
prune
