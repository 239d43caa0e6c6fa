#include "analysis/janelas_analise.h"
#include "analysis/schema.h"
#include "finance/janelas_financeiro.h"
#include "finance/schema.h"
#include "invoices/janelas_notas.h"
#include "invoices/schema.h"
#include "labels/janelas_etiquetas.h"
#include "labels/schema.h"
#include "labels/servico_etiquetas.h"
#include "platform/process.h"
#include "pos/carga_pdv.h"
#include "pos/janelas_pos.h"
#include "pos/schema.h"
#include "pos/troca_externa.h"
#include "pricing/janelas_precos.h"
#include "pricing/schema.h"
#include "product/janelas_produto.h"
#include "registers/janelas_registros.h"
#include "registers/schema.h"
#include "startup/app.h"
#include "startup/idioma.h"
#include "startup/janelas_principais.h"
#include "startup/startup.h"
#include "stock/janelas_estoque.h"
#include "stock/schema.h"

#include <QApplication>
#include <QSysInfo>
#include <clocale>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KAVRON"));
    // Numbers are written with "." whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    kv::usarPortugues(qapp);

    kv::SystemProcessRunner processos;
    kv::App app(kv::Paths::fromEnvironment(), std::make_unique<kv::QtDialogs>(),
                std::make_unique<kv::SystemClock>());
    kv::registrarJanelasPrincipais(app, processos);
    kv::EtiquetasKavron etiquetas(app);
    kv::registrarJanelasProduto(app, etiquetas);
    kv::registrarJanelasRegistros(app, processos, etiquetas);
    kv::registrarJanelasEtiquetas(app, processos, etiquetas);
    kv::registrarJanelasNotas(app, processos);
    kv::registrarJanelasFinanceiro(app, processos);
    kv::registrarJanelasEstoque(app, processos);
    kv::registrarJanelasAnalise(app);
    kv::registrarJanelasPos(app);
    kv::registrarJanelasPrecos(app, processos, etiquetas);
    // The point-of-sale load: by hand it shows its messages, on the timer it only logs them.
    app.cargaPdv = kv::ligarCargaPdv(app);
    app.esquemasMercado = {kv::criarEsquemaRegistros,       kv::criarEsquemaNotas,
                           kv::criarEsquemaEtiquetas,       kv::criarEsquemaEstoque,
                           kv::criarEsquemaAnalise,         kv::criarEsquemaPrecos,
                           kv::criarEsquemaChequesPessoal,  kv::criarEsquemaFinancasAntigas,
                           kv::criarTabelaCuponsCancelados, kv::criarEsquemaTrocaExterna};

    // The launcher writes the operator's identifier and one more character as the arguments.
    const QString linha = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    const kv::JanelaInicial inicial = kv::Main(app, linha, QSysInfo::machineHostName());
    if (inicial == kv::JanelaInicial::Encerrar) return 1;
    // A store made before the label layouts were kept gets them now.
    kv::prepararLayoutsEtiquetas(app);
    app.windows().show(inicial == kv::JanelaInicial::Financeiro ? QStringLiteral("financ")
                                                                : QStringLiteral("Estoque"));
    return QApplication::exec();
}
