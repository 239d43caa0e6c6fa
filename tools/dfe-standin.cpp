// dfe-standin --loja FOLDER --caixa INBOX
// Stands in for the outside DF-e program that finds the NF-e addressed to a store: one pass over
// the XML files of INBOX (and its subfolders) adds to the store's list of documents ("Dfe.mdb",
// table CIENCIA, status 2) each NF-e whose recipient is the store's CNPJ (configuration item 3,
// compared by digits) and whose key is neither listed nor binned yet. Prints what it added.
// It never speaks to the tax authority: the inbox plays the documents the authority would
// have for the store.
#include "invoices/dfe.h"
#include "platform/db.h"
#include "platform/files.h"
#include "startup/utilities.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTextStream>
#include <algorithm>
#include <clocale>

namespace {

int uso(QTextStream& err) {
    err << "uso: dfe-standin --loja PASTA_DA_LOJA --caixa PASTA_DOS_XML\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTextStream out(stdout);
    QTextStream err(stderr);

    QString loja, caixa;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (i + 1 >= args.size()) return uso(err);
        if (a == QLatin1String("--loja"))
            loja = args.at(++i);
        else if (a == QLatin1String("--caixa"))
            caixa = args.at(++i);
        else
            return uso(err);
    }
    if (loja.isEmpty() || caixa.isEmpty()) return uso(err);
    if (!QFileInfo(caixa).isDir()) {
        err << "A pasta " << caixa << " não existe.\n";
        return 1;
    }

    const kv::Paths paths(QDir(loja).absolutePath(), QDir(loja).absolutePath());
    try {
        kv::Database cfg;
        if (!cfg.openShared(paths.data(QStringLiteral("CFGTVL20.MDB")))) {
            err << "Não foi possível abrir o banco de configuração: " << cfg.lastError() << "\n";
            return 1;
        }
        const QString cnpjLoja = kv::somenteDigitos(kv::itemConfiguracao3(cfg));
        if (cnpjLoja.isEmpty()) {
            err << "A loja não tem CNPJ (item 3 da configuração): nenhuma nota é dela.\n";
            return 1;
        }
        kv::Database dfe;
        QString erro;
        if (!kv::abrirDfe(dfe, paths, &erro)) {
            err << "Não foi possível abrir " << kv::kArquivoDfe << ": " << erro << "\n";
            return 1;
        }

        QStringList arquivos;
        QDirIterator it(caixa, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arquivo = it.next();
            if (arquivo.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) arquivos << arquivo;
        }
        // The same inbox always lists in the same order.
        std::sort(arquivos.begin(), arquivos.end());
        int adicionados = 0;
        for (const QString& arquivo : arquivos) {
            QString motivo;
            const std::optional<kv::ResumoNfe> nfe = kv::lerResumoNfe(arquivo, &motivo);
            if (!nfe) {
                // The other documents are still listed.
                err << motivo << " Não foi listado.\n";
                continue;
            }
            if (nfe->destinatario != cnpjLoja) continue;
            if (kv::adicionarDocumentoDfe(dfe, nfe->documento)) {
                ++adicionados;
                out << nfe->documento.chave << " " << nfe->documento.fornecedor << "\n";
            }
        }
        out << adicionados << " documento(s) novo(s) para a loja " << cnpjLoja << "\n";
    } catch (const kv::DbError& e) {
        err << "Ocorreu o erro: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
