-- wrk script: heartbeats of many sessions, round robin; counts replies that
-- are not a live session ("result":"true") as failures.
-- TOKENS names a file with one session token ("user.sid") per line.
local threads = {}

function setup(thread)
    table.insert(threads, thread)
end

function init(args)
    tokens = {}
    for line in io.lines(os.getenv("TOKENS") or "tokens.txt") do
        tokens[#tokens + 1] = line
    end
    counter = math.random(#tokens)
    failed = 0
end

function request()
    counter = counter + 1
    return wrk.format("GET", "/api/heartbeat?pcid=WRK&user_id=" .. tokens[(counter % #tokens) + 1])
end

function response(status, headers, body)
    if status ~= 200 or not string.find(body, '"result":"true"', 1, true) then
        failed = failed + 1
    end
end

function done(summary, latency, requests)
    local total = 0
    for _, thread in ipairs(threads) do
        total = total + thread:get("failed")
    end
    io.write(string.format("heartbeats not answered \"true\": %d\n", total))
    for _, p in ipairs({50, 90, 99, 99.9}) do
        io.write(string.format("latency p%g: %.2f ms\n", p, latency:percentile(p) / 1000))
    end
end
