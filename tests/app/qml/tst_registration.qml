import QtQuick 2.15
import QtTest 1.2
import Network 1.0
import HFileIO 1.0
import HRoute 1.0
import HDatetime 1.0
import HUtil 1.0
import QCrypto 1.0
import QBaseService 1.0

// The registered types are reachable from QML under their module names and
// behave as the scripts expect.
TestCase {
    name: "Registration"

    HFileIO { id: fileIO }
    HRoute { id: route }
    HDatetime { id: datetime }
    HUtil { id: util }
    QCrypto { id: crypto }
    QBaseService { id: base }
    HttpRequest { id: request }

    function test_identity() {
        compare(base.getBaseInfoValue("appName"), "TAVIKStockPro")
        compare(base.getBaseInfoValue("appVer"), "tavik_winpc_tax1_1.000006")
    }

    function test_route_merges_query_and_fragment() {
        var r = route.getRoute("app://curview/?code=600000#chart=kline&cycle=39")
        compare(r.host, "curview")
        compare(r.query_map.code, "600000")
        compare(r.query_map.chart, "kline")
        compare(r.query_map.cycle, "39")
    }

    function test_formatting() {
        compare(util.formatPrice(0, 2), "-")
        compare(util.formatVol(2e8), "2.00亿")
        compare(util.getPriceColor(9.7, 9.8), "#0FC351")
    }

    function test_cipher_round_trip() {
        compare(crypto.decode(crypto.encode("密码 pass")), "密码 pass")
    }

    function test_file_round_trip_in_the_data_directory() {
        verify(fileIO.writedFileDefaultPath("registration.json", "{\"a\":1}"))
        compare(fileIO.readFileDefaultPath("registration.json"), "{\"a\":1}")
        compare(fileIO.readFileDefaultPath("missing.json"), "")
    }

    function test_factory_singleton_creates_requests() {
        var r = HttpRequestFactory.create()
        verify(r !== null)
        compare(request.readyState, 0)
    }
}
