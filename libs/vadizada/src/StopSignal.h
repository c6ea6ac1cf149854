// Long work on the engine thread (trading a day up to the clock, building an
// index history) asks this now and then and gives up once a shutdown was
// asked for, so that quote_engine_shutdown() stays prompt. What is left
// half-done is thrown away with the engine run.
#pragma once

namespace vadizada {

bool stopRequested();

}  // namespace vadizada
