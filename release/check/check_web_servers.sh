#!/usr/bin/env bash
# The web site on the servers schools run, from the settings it brings: Debian's Apache with the
# modules webspace usually has reading the folder's .htaccess, and Debian's nginx with its brotli
# module including the folder's nginx.conf, each from a configuration of its own on a free port
# of the loopback interface, as an unprivileged user (nobody when this runs as root), serving a
# copy of the folder. web/test/web_server_check.mjs checks every file's answers and runs the page's
# dialogues and its offline reload through each in Chromium; a server that fails leaves the
# others checked. The servers are stopped whatever happens.
# Usage: release/check/check_web_servers.sh SITE_FOLDER
set -euo pipefail
site=$(realpath "$1")
project=$(realpath "$(dirname "$0")/../..")
"$project/tools/install_missing.sh" apache2 nginx libnginx-mod-http-brotli-static

work=$(mktemp -d)
chmod 755 "$work"
pids=()
failed=0
# shellcheck disable=SC2317 # called by the trap
stop_servers() {
    local pid
    # The checks first, which would wait for a server no longer there.
    for pid in $(printf '%s\n' "${pids[@]}" | tac); do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop_servers EXIT
trap 'exit 1' INT TERM HUP
cp -R "$site" "$work/site"
chmod -R a+rX "$work/site"
run=()
if ((EUID == 0)); then
    run=(setpriv --reuid=nobody --regid=nogroup --init-groups)
fi
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])'
}
# start NAME COMMAND...: the server in the background; gives up when it does not answer in 20 s.
start() {
    local name=$1
    mkdir -p "$work/$name"
    [[ ${#run[@]} -eq 0 ]] || chown nobody:nogroup "$work/$name"
    "${run[@]}" "${@:2}" &
    pids+=($!)
    local waited
    for ((waited = 0; waited < 200; waited++)); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
        kill -0 "${pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "$name did not start" >&2
    cat "$work/$name/error.log" >&2 || true
    return 1
}
# check NAME PORT [--bare]: the checks of the server started last, in the background,
# into NAME.log.
check() {
    echo "=== $1${3:+ $3}, http://127.0.0.1:$2/" >"$work/$1.log"
    node "$project/web/test/web_server_check.mjs" ${3:+"$3"} "$1" "http://127.0.0.1:$2" \
        "$work/site" "$work/$1/server.pid" >>"$work/$1.log" 2>&1 &
    pids+=($!)
}
# checked NAME: waits for the checks of the server and shows what they found.
checked() {
    wait "${pids[-1]}" || failed=1
    cat "$work/$1.log"
}

# apache_config MODULE...: Apache with these modules and a folder whose .htaccess may set what
# webspace lets it set.
apache_config() {
    echo "ServerRoot /etc/apache2"
    echo "ServerName 127.0.0.1"
    echo "Listen 127.0.0.1:$port"
    echo "DefaultRuntimeDir $work/apache"
    echo "PidFile $work/apache/server.pid"
    echo "ErrorLog $work/apache/error.log"
    for module in "$@"; do
        echo "Include mods-available/$module.load"
        [[ ! -e /etc/apache2/mods-available/$module.conf ]] ||
            echo "Include mods-available/$module.conf"
    done
    cat <<EOF
DocumentRoot $work/site
<Directory />
    AllowOverride None
    Require all denied
</Directory>
<Directory $work/site>
    Options SymLinksIfOwnerMatch
    AllowOverride All
    Require all granted
</Directory>
<Files ".ht*">
    Require all denied
</Files>
EOF
}

# First with no module beyond the few any Apache has: the .htaccess leaves out what needs
# another, and the files come plain with their types. Then with the modules of Debian's default
# configuration and rewrite, headers and expires, as webspace has them.
port=$(free_port)
apache_config mpm_event authz_core dir mime >"$work/apache.conf"
start apache /usr/sbin/apache2 -f "$work/apache.conf" -DFOREGROUND
check apache "$port" --bare
checked apache
kill "${pids[-2]}"
wait "${pids[-2]}" || true
port=$(free_port)
apache_config mpm_event authz_core authz_host access_compat alias dir mime env setenvif filter \
    deflate negotiation reqtimeout rewrite headers expires >"$work/apache.conf"
start apache /usr/sbin/apache2 -f "$work/apache.conf" -DFOREGROUND
apache_port=$port

# nginx with Debian's brotli module, loaded as its package loads it, and the folder's nginx.conf
# included in the server block.
port=$(free_port)
cat >"$work/nginx.conf" <<EOF
include /usr/share/nginx/modules-available/mod-http-brotli-static.conf;
daemon off;
worker_processes 1;
pid $work/nginx/server.pid;
events {
    worker_connections 64;
}
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
    client_body_temp_path $work/nginx/client_body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    server {
        listen 127.0.0.1:$port;
        root $work/site;
        include $work/site/nginx.conf;
    }
}
EOF
start nginx /usr/sbin/nginx -c "$work/nginx.conf" -e "$work/nginx/error.log"

# Both servers' checks side by side: the browser's waits are most of their time.
check apache "$apache_port"
apache_check=${pids[-1]}
check nginx "$port"
wait "$apache_check" || failed=1
cat "$work/apache.log"
checked nginx
exit "$failed"
