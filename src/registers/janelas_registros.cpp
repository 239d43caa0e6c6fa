#include "registers/janelas_registros.h"

#include "platform/window_registry.h"
#include "registers/CODFORN.h"
#include "registers/DESATIV.h"
#include "registers/Form_Fornecedores.h"
#include "registers/Form_Produtos.h"
#include "registers/GERALFRN.h"
#include "registers/GERALGRP.h"
#include "registers/LSTPROM.h"
#include "registers/MOT.h"
#include "registers/PFORNEC.h"
#include "registers/PGRUPOS.h"
#include "registers/cfornec.h"
#include "registers/cgrupos.h"
#include "registers/cprodut.h"
#include "registers/lsprod.h"
#include "registers/pprod2.h"
#include "registers/trocacod.h"
#include "startup/app.h"

namespace kv {

void registrarJanelasRegistros(App& app, ProcessRunner& processos, EtiquetasServico& etiquetas) {
    WindowRegistry& w = app.windows();
    w.add(QStringLiteral("Form_Produtos"),
          [&app, &processos, &etiquetas] { return new Form_Produtos(app, processos, etiquetas); });
    w.add(QStringLiteral("LSTPROM"), [&app, &processos] { return new LSTPROM(app, processos); });
    w.add(QStringLiteral("Form_Fornecedores"), [&app] { return new Form_Fornecedores(app); });
    w.add(QStringLiteral("cfornec"), [&app] { return new cfornec(app); });
    w.add(QStringLiteral("PFORNEC"), [&app] { return new PFORNEC(app); });
    w.add(QStringLiteral("GERALFRN"), [&app, &processos] { return new GERALFRN(app, processos); });
    w.add(QStringLiteral("CODFORN"), [&app, &processos] { return new CODFORN(app, processos); });
    w.add(QStringLiteral("GERALGRP"), [&app, &processos] { return new GERALGRP(app, processos); });
    w.add(QStringLiteral("MOT"), [&app] { return new MOT(app); });
    w.add(QStringLiteral("cprodut"), [&app, &etiquetas] { return new cprodut(app, etiquetas); });
    w.add(QStringLiteral("pprod2"), [&app] { return new pprod2(app); });
    w.add(QStringLiteral("DESATIV"), [&app, &processos] { return new DESATIV(app, processos); });
    w.add(QStringLiteral("trocacod"), [&app, &processos] { return new trocacod(app, processos); });
    // No menu entry opens these three.
    w.add(QStringLiteral("PGRUPOS"), [&app] { return new PGRUPOS(app); });
    w.add(QStringLiteral("cgrupos"), [&app] { return new cgrupos(app); });
    w.add(QStringLiteral("lsprod"), [&app] { return new lsprod(app); });
}

} // namespace kv
