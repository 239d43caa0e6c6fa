#pragma once

#include "startup/app.h"
#include "support/scripted_dialogs.h"
#include "support/test_store.h"

#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

// A second copy of the program on another machine of the store: its own App and its own
// connection to the main database, the run state of the first copy.
class OutraMaquina {
public:
    explicit OutraMaquina(TestStore& store)
        : app(store.app().paths(), std::make_unique<ScriptedDialogs>(),
              std::make_unique<ManualClock>(store.clock().now())) {
        app.state = store.app().state;
        aberta = app.mercado().openShared(store.data(QStringLiteral("MERCADO.mdb")));
        EXPECT_TRUE(aberta) << app.mercado().lastError().toStdString();
    }
    ScriptedDialogs& dialogs() { return static_cast<ScriptedDialogs&>(app.dialogs()); }

    App app;
    bool aberta = false;
};

} // namespace kv::test
