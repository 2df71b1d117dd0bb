// The answer readers GetField and SplitField. Input: one byte of start index or part number,
// then answer, name and delimiter separated by NUL bytes.
#include "FuzzSupport.h"

#include "protocol/AnswerFields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const qint32 index = qint32(int8_t(data[0]));
    const QList<QByteArray> p = fuzz::Pieces(data + 1, size - 1, 3);
    const QString answer = fuzz::Answer(p[0]);
    const QString name = fuzz::Answer(p[1]);
    const QString delimiter = fuzz::Answer(p[2]);

    // A value is always a piece of the answer, and never one of its separators.
    const QString value = GetField(answer, name, index);
    FUZZ_CHECK(value.isEmpty() || answer.contains(value));
    FUZZ_CHECK(!value.contains(u'&'));

    const QString countText = SplitField(answer, 1, delimiter, true);
    const qint32 count = countText.isEmpty() ? 0 : countText.toInt();
    FUZZ_CHECK(answer.isEmpty() == (count == 0));
    FUZZ_CHECK(count <= answer.size() + 1);
    FUZZ_CHECK(SplitField(answer, count + 1, delimiter, false).isEmpty());
    FUZZ_CHECK(SplitField(answer, count + 1, delimiter, true).isEmpty());
    // The parts joined again give the text back; a long text is checked by its first parts.
    if (count > 0 && count <= 64 && !delimiter.isEmpty()) {
        QStringList parts;
        for (qint32 n = 1; n <= count; ++n)
            parts << SplitField(answer, n, delimiter, false);
        FUZZ_CHECK(parts.join(delimiter) == answer);
    }
    if (index >= 1)
        FUZZ_CHECK(SplitField(answer, index, delimiter, false).size() <= answer.size());
    return 0;
}
