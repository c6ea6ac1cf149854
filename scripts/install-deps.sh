#!/bin/sh
# Installs the Debian packages the terminal, its libraries, back office and
# tests need. Idempotent: prints nothing and touches nothing when all is there.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
missing=""
for p in $(grep -v '^#' "$here/packages.txt"); do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
alias_src="$here/fontconfig/65-terminal-yahei.conf"
alias_dst="/etc/fonts/conf.d/65-terminal-yahei.conf"
install_font_alias() {
    if ! cmp -s "$alias_src" "$alias_dst" 2>/dev/null; then
        $SUDO install -m 0644 "$alias_src" "$alias_dst" && $SUDO fc-cache -f >/dev/null 2>&1 || true
    fi
}
if [ -z "$missing" ]; then
    install_font_alias
    exit 0
fi
echo "installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
install_font_alias
