/*
 * Registers the compiled types the QML layer creates, each as version 1.0 in a module mostly named
 * after the type. It also publishes one environment value to scripts and installs the chart
 * painters. The call must come before any QML engine loads a view, because views import these
 * modules. main runs it once, before the login phase, so both phases' engines see the same
 * registrations. The painters are installed in the same call, so they exist before a main view
 * draws its first chart.
 */
#include "app/QmlTypes.h"

#include <QtQml>

#include <QJSEngine>

#include "chart/ChartPainterSetUp.h"
#include "chart/FChart.h"
#include "chart/QChart.h"
#include "chart/QChartExtend.h"
#include "chart/TimeBar.h"
#include "chart/TitleBar.h"
#include "chip/CChipDistribution.h"
#include "formula/QBaseService.h"
#include "models/IndexBoard.h"
#include "models/IndexBoardModel.h"
#include "models/IndexSectionCountModel.h"
#include "models/MQModel.h"
#include "models/MultiStockModel.h"
#include "models/PriceModel.h"
#include "models/QDetailedModel.h"
#include "models/QFlowListView.h"
#include "models/QPageModelSorter.h"
#include "models/QStockTipModel.h"
#include "models/QStockTipView.h"
#include "models/QTableBodyView.h"
#include "models/QTableModelProxy.h"
#include "models/TableModel.h"
#include "paint/CPaintBoard.h"
#include "quote/ServerStateModel.h"
#include "services/QCloudStockService.h"
#include "services/QMyStockService.h"
#include "services/QStockPoolService.h"
#include "util/HDatetime.h"
#include "util/HFileIO.h"
#include "util/HRoute.h"
#include "util/HUtil.h"
#include "util/HttpRequest.h"
#include "util/HttpRequestFactory.h"
#include "util/LocalStoreRescue.h"
#include "util/QCrypto.h"

void registerQmlTypes() {
    // ORDER: the registration table; types join as their subsystems land.
    qmlRegisterType<HttpRequest>("Network", 1, 0, "HttpRequest");
    // A singleton: each engine calls HttpRequestFactory::create for its one instance, and views
    // use it by name instead of declaring it. The login and main phases use separate engines, so
    // each phase gets its own.
    qmlRegisterSingletonType<HttpRequestFactory>("Network", 1, 0, "HttpRequestFactory", &HttpRequestFactory::create);
    qmlRegisterType<HFileIO>("HFileIO", 1, 0, "HFileIO");
    qmlRegisterType<HRoute>("HRoute", 1, 0, "HRoute");
    qmlRegisterType<HDatetime>("HDatetime", 1, 0, "HDatetime");
    qmlRegisterType<HUtil>("HUtil", 1, 0, "HUtil");
    qmlRegisterType<LocalStoreRescue>("LocalStoreRescue", 1, 0, "LocalStoreRescue");
    qmlRegisterType<QCrypto>("QCrypto", 1, 0, "QCrypto");
    qmlRegisterType<QBaseService>("QBaseService", 1, 0, "QBaseService");
    qmlRegisterType<ServerStateModel>("ServerStateModel", 1, 0, "ServerStateModel");
    qmlRegisterType<MQModel>("MQModel", 1, 0, "MQModel");
    qmlRegisterType<PriceModel>("PriceModel", 1, 0, "PriceModel");
    qmlRegisterType<QDetailedModel>("QDetailedModel", 1, 0, "QDetailedModel");
    qmlRegisterType<QPageModelSorter>("QPageModelSorter", 1, 0, "QPageModelSorter");
    qmlRegisterType<QTableModelProxy>("QTableModelProxy", 1, 0, "QTableModelProxy");
    qmlRegisterType<QFlowListView>("QFlowListView", 1, 0, "QFlowListView");
    qmlRegisterType<QStockTipModel>("QStockTipModel", 1, 0, "QStockTipModel");
    qmlRegisterType<QStockTipView>("QStockTipView", 1, 0, "QStockTipView");
    qmlRegisterType<MultiStockModel>("MultiStockModel", 1, 0, "MultiStockModel");
    qmlRegisterType<IndexSectionCountModel>("IndexSectionCountModel", 1, 0, "IndexSectionCountModel");
    qmlRegisterType<IndexBoardModel>("IndexBoardModel", 1, 0, "IndexBoardModel");
    // IndexBoard joins the IndexBoardModel module instead of having a module of its own, so views
    // reach it through IndexBoardModel 1.0. Two types in one module must keep distinct names.
    qmlRegisterType<IndexBoard>("IndexBoardModel", 1, 0, "IndexBoard");
    qmlRegisterType<FChart>("FChart", 1, 0, "FChart");
    qmlRegisterType<QChart>("QChart", 1, 0, "QChart");
    qmlRegisterType<QChartExtend>("QChartExtend", 1, 0, "QChartExtend");
    qmlRegisterType<CChipDistribution>("CChipDistribution", 1, 0, "CChipDistribution");
    qmlRegisterType<CPaintBoard>("CPaintBoard", 1, 0, "CPaintBoard");
    qmlRegisterType<TimeBar>("TimeBar", 1, 0, "TimeBar");
    qmlRegisterType<TitleBar>("TitleBar", 1, 0, "TitleBar");
    qmlRegisterType<TableModel>("TableModel", 1, 0, "TableModel");
    qmlRegisterType<QMyStockService>("QMyStockService", 1, 0, "QMyStockService");
    qmlRegisterType<QCloudStockService>("QCloudStockService", 1, 0, "QCloudStockService");
    qmlRegisterType<QStockPoolService>("QStockPoolService", 1, 0, "QStockPoolService");

    // Outside the table: the painted body of the quote tables.
    qmlRegisterType<QTableBodyView>("QTableBodyView", 1, 0, "QTableBodyView");

    // Outside the table: the process environment the login view reads to
    // find the back office (TERMINAL_CONTROL_URL), which scripts cannot see.
    qmlRegisterSingletonType("TerminalEnvironment", 1, 0, "TerminalEnvironment", [](QQmlEngine*, QJSEngine* js) {
        // The engine builds this object the first time a view asks for the singleton, and it reads
        // the variable at that moment. An unset variable gives an empty string, so controlUrl is
        // empty rather than undefined.
        QJSValue environment = js->newObject();
        environment.setProperty(QStringLiteral("controlUrl"), qEnvironmentVariable("TERMINAL_CONTROL_URL"));
        return environment;
    });

    // The painters the charts look up by name and operation type.
    installChartPainters();
}
