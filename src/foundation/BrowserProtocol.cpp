/*
 * Builds and parses the helper's protocol lines. line() joins a verb and its percent-encoded
 * fields with spaces, and take() splits each complete line back into a Message, decoding its
 * fields.
 */
#include "BrowserProtocol.h"

namespace BrowserProtocol {

QByteArray line(const QByteArray &verb, const QList<QByteArray> &fields)
{
    QByteArray out = verb;
    for (const QByteArray &f : fields) {
        out += ' ';
        out += f.toPercentEncoding();
    }
    out += '\n';
    return out;
}

QList<Message> take(QByteArray &buffer)
{
    QList<Message> messages;
    qsizetype start = 0;
    for (qsizetype end = buffer.indexOf('\n'); end >= 0; end = buffer.indexOf('\n', start)) {
        const QList<QByteArray> parts = buffer.sliced(start, end - start).split(' ');
        start = end + 1;
        // An empty line, or one that starts with a space, has no verb and is skipped.
        if (parts.front().isEmpty())
            continue;
        Message m{parts.front(), {}};
        for (qsizetype i = 1; i < parts.size(); ++i)
            m.fields << QByteArray::fromPercentEncoding(parts[i]);
        messages << m;
    }
    // Only consumed bytes are removed; an unfinished line stays for the next read.
    buffer.remove(0, start);
    return messages;
}

} // namespace BrowserProtocol
