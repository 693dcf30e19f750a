# wait_for SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds; status 1 when it has
# not within SECONDS. Sourced by the Wine cases.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}
