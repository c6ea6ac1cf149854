#include "app/MainPhaseServices.h"

#include <QByteArray>
#include <QtGlobal>

#include "formula/FormulaSetUp.h"
#include "formula/QBaseService.h"
#include "quote/QuoteEngineThread.h"
#include "quote/StockDictionary.h"
#include "util/HFileIO.h"
#include "vadizada.h"

namespace {

struct ReferenceFile {
    const char* name;
    int (*load)(const char* text, int length);
};

// ORDER: the quote library takes the blocks first, then margin and ratings.
const ReferenceFile kReferenceFiles[] = {
    {"board.json", &quote_block_load},
    {"stock_rzrq.json", &quote_margin_load},
    {"stock_rating.json", &quote_rating_load},
};

}  // namespace

MainPhaseServices::MainPhaseServices() = default;

MainPhaseServices::~MainPhaseServices() { stop(); }

void MainPhaseServices::start() {
    if (m_engine) return;
    formula::setUpFormulas(HFileIO().getDefaultPath());
    // The server address store belongs to the GUI thread, so the description
    // is read here and handed to the engine thread.
    const QuoteServerDescription server =
        QuoteEngineThread::describeServer(QBaseService().getServerAddressValue(QStringLiteral("url.quote")));
    // The dictionary listens for the code table, which the engine sends as
    // soon as it runs: it must exist before the engine thread starts, or the
    // first table is lost.
    StockDictionary::instance();
    m_engine = std::make_unique<QuoteEngineThread>(server);
    m_engine->start();
    // The engine may be connecting meanwhile; the library takes reference
    // data from any thread at any time.
    loadReferenceFiles();
}

void MainPhaseServices::stop() {
    if (!m_engine) return;
    m_engine->stop();
    m_engine.reset();
}

int MainPhaseServices::loadReferenceFiles() {
    HFileIO files;
    int handed = 0;
    for (const ReferenceFile& file : kReferenceFiles) {
        const QByteArray text = files.readFileDefaultPath(QString::fromLatin1(file.name)).toUtf8();
        if (text.isEmpty()) continue;
        if (file.load(text.constData(), text.size()) < 0)
            qWarning("quote library refused %s", file.name);
        ++handed;
    }
    return handed;
}
