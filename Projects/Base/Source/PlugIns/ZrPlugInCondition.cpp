/*
 * Turns a condition text into SQL with placeholders by recursive descent. tokenize cuts the text
 * into a list closed by an End token, and Parser walks that list once, appending to sql and
 * parameters while it reads. The first token that does not fit ends the walk with false. Nothing
 * is rolled back then, so both members may hold half a condition and are of use only after a true
 * result.
 */
#include "ZrPlugInCondition.h"

#include "ZrPlugInTable.h"

namespace {

// For a String, text is the content without its outer quotes and with doubled quotes reduced to
// one.
struct Token
{
    enum Kind { Word, String, Number, Operator, Open, Close, End } kind;
    QString text;
};

// Fails on an unclosed string or on a character that starts no token; tokens then holds what came
// before it.
bool tokenize(const QString &text, QList<Token> &tokens)
{
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            tokens.append({c == QLatin1Char('(') ? Token::Open : Token::Close, QString(c)});
            ++i;
        } else if (c == QLatin1Char('\'')) {
            QString value;
            ++i;
            for (;;) {
                if (i >= text.size())
                    return false;
                if (text.at(i) == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the literal: 'a''b' gives a'b,
                    // and the loop goes on to the closing quote.
                    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text.at(i++);
            }
            tokens.append({Token::String, value});
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < text.size()
                                   && text.at(i + 1).isDigit())) {
            int start = i++;
            while (i < text.size() && (text.at(i).isDigit() || text.at(i) == QLatin1Char('.')))
                ++i;
            tokens.append({Token::Number, text.mid(start, i - start)});
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int start = i++;
            while (i < text.size() && (text.at(i).isLetterOrNumber() || text.at(i) == QLatin1Char('_')
                                       || text.at(i) == QLatin1Char('$')))
                ++i;
            tokens.append({Token::Word, text.mid(start, i - start)});
        } else {
            // The two-character operators come first; otherwise <= would be cut into < and =, and
            // factor would refuse the second one.
            static const char *const operators[] = {"<>", "<=", ">=", "=", "<", ">"};
            bool found = false;
            for (const char *op : operators) {
                if (text.midRef(i).startsWith(QLatin1String(op))) {
                    tokens.append({Token::Operator, QString::fromLatin1(op)});
                    i += int(qstrlen(op));
                    found = true;
                    break;
                }
            }
            if (!found)
                return false;
        }
    }
    // The closing End token lets peek() go without a bounds check, because the parser steps past a
    // token only after recognising it as another kind.
    tokens.append({Token::End, QString()});
    return true;
}

class Parser
{
public:
    Parser(const QList<Token> &tokens, const std::function<QString(const QString &)> &resolve, ZrPlugInCondition &out)
        : m_tokens(tokens), m_resolve(resolve), m_out(out)
    {
    }

    // Requiring End refuses text left over after a complete condition, such as a = 1 b.
    bool parse() { return expression(0) && peek().kind == Token::End; }

private:
    const Token &peek() const { return m_tokens.at(m_pos); }
    bool isWord(const char *word) const
    {
        return peek().kind == Token::Word && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    bool expression(int depth)
    {
        // Each parenthesis adds one to depth, so 32 nested levels pass and the 33rd is refused,
        // which bounds the recursion.
        if (depth > 32 || !term(depth))
            return false;
        while (isWord("OR")) {
            ++m_pos;
            m_out.sql += QLatin1String(" OR ");
            if (!term(depth))
                return false;
        }
        return true;
    }

    // AND binds tighter than OR here as in SQL, so the output needs no parentheses beyond those of
    // the input.
    bool term(int depth)
    {
        if (!factor(depth))
            return false;
        while (isWord("AND")) {
            ++m_pos;
            m_out.sql += QLatin1String(" AND ");
            if (!factor(depth))
                return false;
        }
        return true;
    }

    bool factor(int depth)
    {
        if (peek().kind == Token::Open) {
            ++m_pos;
            m_out.sql += QLatin1Char('(');
            if (!expression(depth + 1) || peek().kind != Token::Close)
                return false;
            ++m_pos;
            m_out.sql += QLatin1Char(')');
            return true;
        }
        // The words of the grammar cannot serve as column names, so a leading NOT is refused as
        // well.
        if (peek().kind != Token::Word || isWord("AND") || isWord("OR") || isWord("IS") || isWord("NOT")
            || isWord("NULL"))
            return false;
        const QString column = m_resolve(peek().text);
        if (column.isEmpty())
            return false;
        ++m_pos;
        m_out.sql += ZrPlugInTable::quoted(column);
        if (isWord("IS")) {
            ++m_pos;
            m_out.sql += QLatin1String(" IS ");
            if (isWord("NOT")) {
                ++m_pos;
                m_out.sql += QLatin1String("NOT ");
            }
            if (!isWord("NULL"))
                return false;
            ++m_pos;
            m_out.sql += QLatin1String("NULL");
            return true;
        }
        if (peek().kind != Token::Operator)
            return false;
        // The placeholder is written just before its literal is appended, which keeps the
        // parameters in the order of the question marks.
        m_out.sql += QLatin1Char(' ') + peek().text + QLatin1String(" ?");
        ++m_pos;
        if (peek().kind == Token::String) {
            m_out.parameters.append(peek().text);
        } else if (peek().kind == Token::Number) {
            bool ok = false;
            // Whole numbers are bound as 64-bit integers; fractions, and integers too large for
            // that, fall back to double.
            const qlonglong integer = peek().text.toLongLong(&ok);
            if (ok) {
                m_out.parameters.append(integer);
            } else {
                const double number = peek().text.toDouble(&ok);
                if (!ok)
                    return false;
                m_out.parameters.append(number);
            }
        } else {
            return false;
        }
        ++m_pos;
        return true;
    }

    const QList<Token> &m_tokens;
    const std::function<QString(const QString &)> &m_resolve;
    ZrPlugInCondition &m_out;
    int m_pos = 0;
};

} // namespace

bool ZrPlugInCondition::parse(const QString &text, const std::function<QString(const QString &)> &resolveColumn)
{
    sql.clear();
    parameters.clear();
    QList<Token> tokens;
    if (!tokenize(text, tokens))
        return false;
    return Parser(tokens, resolveColumn, *this).parse();
}
