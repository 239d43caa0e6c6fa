#pragma once

#include "invoices/NFENTRAUTO.h"
#include "invoices/leitura_nfe.h"
#include "invoices/nfe_teste.h"
#include "invoices/notas_fixture.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace kv::test {

// The sample NF-e the window tests read through the monitor stand-in.
inline const QString kAmostra =
    QStringLiteral("35180834128745000152550010000474281920007498-nfe.xml");

// The invoice tests' store with the XML entry window at hand: a monitor folder, the stand-in's
// inbox and the sample's NF-e as the reader makes it.
class NfentrautoTest : public NotasFixture {
protected:
    void SetUp() override {
        NotasFixture::SetUp();
        pasta_ = monitor_nfe::pastaLocal(app().paths(), QStringLiteral("C:\\ACBR"));
        QDir().mkpath(pasta_);
        caixa_ = store.programFolder() + QStringLiteral("/caixa");
        QDir().mkpath(caixa_);
        for (const QString& f : documentosNfeDeTeste())
            if (f.endsWith(kAmostra)) amostra_ = f;
        ASSERT_FALSE(amostra_.isEmpty());
        QFile xml(amostra_);
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        QString erro;
        nfe_ = lerXmlNfe(xml.readAll(), &erro).value();
        ASSERT_FALSE(nfe_.itens.isEmpty());
    }
    void TearDown() override {
        for (const char* nome : {"NFENTRAUTO", "cfornec"})
            app().windows().unload(QString::fromLatin1(nome));
        NotasFixture::TearDown();
    }

    NFENTRAUTO* janela() {
        auto* w = app().windows().get<NFENTRAUTO>(QStringLiteral("NFENTRAUTO"));
        w->pasta_acbr = QStringLiteral("C:\\ACBR");
        EsperaMonitor espera;
        espera.limite = std::chrono::milliseconds(15000);
        espera.pausaLeitura = std::chrono::milliseconds(50);
        espera.intervalo = std::chrono::milliseconds(50);
        espera.estavel = std::chrono::milliseconds(50);
        w->setEsperaMonitor(espera);
        return w;
    }
    void fornecedorDaAmostra(qint64 codigo) {
        db().exec(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, RAZAOSOC, FANTASIA, CGC) "
                                 "VALUES (?, 'EMITENTE DA AMOSTRA', 'AMOSTRA', ?)"),
                  {codigo, nfe_.CNPJCPF}); // bare digits, as some stores keep them
    }
    ScriptedDialogs& dialogos() { return store.dialogs(); }

    QString pasta_;
    QString caixa_;
    QString amostra_;
    NfeLida nfe_;
};

} // namespace kv::test
