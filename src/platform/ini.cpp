#include "platform/ini.h"

#include "platform/files.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace kv {

namespace {

// One line of the file as it stands on disk: its bytes and its own line end ("\r\n", "\n" or
// none on a last line), so that lines nobody changes are written back unchanged.
struct Linha {
    QByteArray texto;
    QByteArray fim;
};

enum class Tipo { Outra, Secao, Chave };

struct Analise {
    Tipo tipo = Tipo::Outra;
    QString nome;  // the section's or the key's name
    QString valor; // the key's value, blanks around it removed
};

Analise analisar(const QByteArray& bytes) {
    const QString linha = fromCp1252(bytes).trimmed();
    Analise a;
    if (linha.isEmpty() || linha.startsWith(QLatin1Char(';'))) return a;
    if (linha.startsWith(QLatin1Char('['))) {
        const qsizetype fecha = linha.indexOf(QLatin1Char(']'));
        a.tipo = Tipo::Secao;
        a.nome = linha.mid(1, fecha < 0 ? -1 : fecha - 1).trimmed();
        return a;
    }
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0) return a;
    a.tipo = Tipo::Chave;
    a.nome = linha.left(igual).trimmed();
    a.valor = linha.mid(igual + 1).trimmed();
    return a;
}

bool mesmoNome(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QList<Linha> separarLinhas(const QByteArray& conteudo) {
    QList<Linha> linhas;
    qsizetype inicio = 0;
    while (inicio < conteudo.size()) {
        const qsizetype nl = conteudo.indexOf('\n', inicio);
        Linha l;
        if (nl < 0) {
            l.texto = conteudo.mid(inicio);
            inicio = conteudo.size();
        } else {
            l.texto = conteudo.mid(inicio, nl - inicio);
            l.fim = "\n";
            inicio = nl + 1;
        }
        if (l.texto.endsWith('\r')) {
            l.texto.chop(1);
            l.fim.prepend('\r');
        }
        linhas << l;
    }
    return linhas;
}

// Where a key stands: its section's header line and its own line, -1 when missing; and the
// line after which a new key of the section goes (its last key, or the header).
struct Posicao {
    qsizetype secao = -1;
    qsizetype chave = -1;
    qsizetype ultima = -1;
};

Posicao localizar(const QList<Linha>& linhas, const QString& secao, const QString& chave) {
    Posicao p;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const Analise a = analisar(linhas.at(i).texto);
        if (a.tipo == Tipo::Secao) {
            // Only the first section of the name counts; a repeated one is never read.
            if (p.secao >= 0) break;
            if (mesmoNome(a.nome, secao)) p.secao = p.ultima = i;
        } else if (a.tipo == Tipo::Chave && p.secao >= 0) {
            p.ultima = i;
            if (p.chave < 0 && mesmoNome(a.nome, chave)) p.chave = i;
        }
    }
    return p;
}

QString semAspas(const QString& valor) {
    if (valor.size() >= 2 && valor.front() == valor.back() &&
        (valor.front() == QLatin1Char('"') || valor.front() == QLatin1Char('\'')))
        return valor.mid(1, valor.size() - 2);
    return valor;
}

} // namespace

QString ler_ini(const QString& secao, const QString& chave, const QString& caminho,
                const QString& padrao) {
    QString valor = padrao;
    while (valor.endsWith(QLatin1Char(' ')))
        valor.chop(1);
    QFile arquivo(caminho);
    if (arquivo.open(QIODevice::ReadOnly)) {
        const QList<Linha> linhas = separarLinhas(arquivo.readAll());
        const Posicao p = localizar(linhas, secao, chave);
        if (p.chave >= 0) valor = semAspas(analisar(linhas.at(p.chave).texto).valor);
    }
    return valor.left(kIniValorMaximo);
}

bool gravar_ini(const QString& secao, const QString& chave, const QString& valor,
                const QString& caminho) {
    QList<Linha> linhas;
    QFile atual(caminho);
    if (atual.exists()) {
        if (!atual.open(QIODevice::ReadOnly)) return false;
        linhas = separarLinhas(atual.readAll());
        atual.close();
    }
    const QByteArray crlf("\r\n");
    const QByteArray novaChave = toCp1252(chave) + '=' + toCp1252(valor);
    const Posicao p = localizar(linhas, secao, chave);
    if (p.chave >= 0) {
        // Keep the name and the blanks around "=" as they were written.
        QByteArray& texto = linhas[p.chave].texto;
        qsizetype corte = texto.indexOf('=') + 1;
        while (corte < texto.size() && (texto.at(corte) == ' ' || texto.at(corte) == '\t'))
            ++corte;
        texto = texto.left(corte) + toCp1252(valor);
    } else if (p.secao >= 0) {
        if (linhas[p.ultima].fim.isEmpty()) linhas[p.ultima].fim = crlf;
        linhas.insert(p.ultima + 1, Linha{novaChave, crlf});
    } else {
        if (!linhas.isEmpty() && linhas.last().fim.isEmpty()) linhas.last().fim = crlf;
        linhas << Linha{'[' + toCp1252(secao) + ']', crlf} << Linha{novaChave, crlf};
    }

    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    for (const Linha& l : linhas) {
        arquivo.write(l.texto);
        arquivo.write(l.fim);
    }
    return arquivo.commit();
}

IniMemoria::IniMemoria(const QByteArray& conteudo) {
    QHash<QString, QString>* atual = nullptr;
    for (const Linha& l : separarLinhas(conteudo)) {
        const Analise a = analisar(l.texto);
        if (a.tipo == Tipo::Secao) {
            // Only the first section of a name is read, as ler_ini does.
            const QString nome = a.nome.toUpper();
            atual = secoes_.contains(nome) ? nullptr : &secoes_[nome];
        } else if (a.tipo == Tipo::Chave && atual) {
            const QString chave = a.nome.toUpper();
            if (!atual->contains(chave))
                atual->insert(chave, semAspas(a.valor).left(kIniValorMaximo));
        }
    }
}

QString IniMemoria::valor(const QString& secao, const QString& chave) const {
    const auto s = secoes_.constFind(secao.trimmed().toUpper());
    if (s == secoes_.cend()) return QString();
    return s->value(chave.trimmed().toUpper());
}

bool IniMemoria::temSecao(const QString& secao) const {
    return secoes_.contains(secao.trimmed().toUpper());
}

} // namespace kv
