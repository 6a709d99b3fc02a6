#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests, reachable only through a Unix
# socket inside DIR.
#
#   pg_test_server.sh start DIR   initdb into DIR, start, wait; prints the socket folder
#   pg_test_server.sh stop DIR    stop the server and remove DIR
#   pg_test_server.sh halt DIR    stop the server at once, keeping its data
#   pg_test_server.sh resume DIR  start a halted server again
#
# The socket trusts every role except ORVANTA_PG_PASSWORD_ROLE (default
# "orvanta_password"), which must sign in with ORVANTA_PG_PASSWORD (scram-sha-256).
# The database ORVANTA_PG_DATABASE (default "orvanta_test") is created empty.
# Run as root, the server runs as the postgres user, since PostgreSQL refuses root.
# ORVANTA_NO_POSTGRES=1 makes both commands do nothing. ORVANTA_PG_DURABLE=1
# keeps the server's own sync settings (for benchmarks set beside SQLite's full
# sync); the tests trade them for speed.
set -euo pipefail

usage() {
    echo "usage: $0 start|stop|halt|resume DIR" >&2
    exit 2
}
[ $# -eq 2 ] || usage
command=$1
dir=$2
case "$dir" in
/*) ;;
*) dir="$(pwd)/$dir" ;;
esac
dir=${dir%/}
# The postgres user may not enter the caller's folder.
cd /

if [ "${ORVANTA_NO_POSTGRES:-}" = "1" ]; then
    echo "ORVANTA_NO_POSTGRES=1: no test server"
    exit 0
fi

role=${ORVANTA_PG_PASSWORD_ROLE:-orvanta_password}
password=${ORVANTA_PG_PASSWORD:-orvanta-test-password}
database=${ORVANTA_PG_DATABASE:-orvanta_test}

# Debian keeps the server programs out of PATH, one folder per major version.
find_bindir() {
    local candidate
    if command -v pg_config >/dev/null 2>&1; then
        candidate=$(pg_config --bindir 2>/dev/null || true)
        if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then
            echo "$candidate"
            return
        fi
    fi
    candidate=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
    if [ -n "$candidate" ] && [ -x "$candidate/initdb" ]; then
        echo "$candidate"
        return
    fi
    echo "PostgreSQL's server programs (initdb, pg_ctl) were not found." \
        "Install the postgresql package (bash scripts/setup.sh), or set ORVANTA_NO_POSTGRES=1" \
        "to leave the PostgreSQL tests out." >&2
    exit 1
}

# Runs a command as the server's owner.
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop_server() {
    # Only a folder this script made (or an empty one) is ever removed.
    if [ -d "$dir" ] && [ ! -f "$dir/initdb.log" ] && [ -n "$(ls -A "$dir")" ]; then
        echo "$dir is not a test server's folder; it is left as it is" >&2
        exit 1
    fi
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 ||
            as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

bindir=$(find_bindir)

case "$command" in
start)
    # A server left behind by a run that was cut short goes first.
    stop_server
    mkdir -p "$dir"
    chmod 0755 "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$dir"
    fi
    if ! as_owner "$bindir/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=trust --auth-host=reject --no-sync >"$dir/initdb.log" 2>&1; then
        cat "$dir/initdb.log" >&2
        echo "initdb failed in $dir" >&2
        exit 1
    fi
    as_owner tee -a "$dir/data/postgresql.conf" >/dev/null <<EOF
listen_addresses = ''
unix_socket_directories = '$dir'
port = 5432
max_connections = 40
EOF
    if [ "${ORVANTA_PG_DURABLE:-}" != "1" ]; then
        as_owner tee -a "$dir/data/postgresql.conf" >/dev/null <<EOF
fsync = off
synchronous_commit = off
full_page_writes = off
EOF
    fi
    as_owner tee "$dir/data/pg_hba.conf" >/dev/null <<EOF
local all $role scram-sha-256
local all all trust
EOF
    if ! as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 start >/dev/null; then
        cat "$dir/server.log" >&2 || true
        echo "The test server did not start in $dir" >&2
        exit 1
    fi
    for _ in $(seq 1 50); do
        if "$bindir/pg_isready" -q -h "$dir" -p 5432; then
            break
        fi
        sleep 0.2
    done
    if ! "$bindir/pg_isready" -q -h "$dir" -p 5432; then
        cat "$dir/server.log" >&2 || true
        echo "The test server is not accepting connections in $dir" >&2
        exit 1
    fi
    psql=("$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U postgres)
    "${psql[@]}" -d postgres -c "CREATE DATABASE \"$database\"" >/dev/null
    "${psql[@]}" -d postgres -v role="$role" -v password="$password" >/dev/null <<'EOF'
SET password_encryption = 'scram-sha-256';
CREATE ROLE :"role" LOGIN PASSWORD :'password';
EOF
    echo "$dir"
    ;;
stop)
    stop_server
    ;;
halt)
    # Immediate: connections are cut as a crash or a pulled cable would cut them.
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
    ;;
resume)
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 start >/dev/null
    ;;
*)
    usage
    ;;
esac
