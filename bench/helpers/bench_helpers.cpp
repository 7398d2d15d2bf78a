// Base64 packing runs for every picture a project saved with resources carries, and name
// helpers run for every generated file; this measures both on typical and large inputs.
#include "gwCommonFunc.h"

#include <QtTest>

#include <QTemporaryDir>

class BenchHelpers : public QObject
{
    Q_OBJECT
private slots:
    void base64_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("20 KB") << 20 * 1024;
        QTest::newRow("5 MB") << 5 * 1024 * 1024;
    }
    void base64()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 131 + (i >> 7));
        const QString source = dir.filePath(QStringLiteral("in.bin"));
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // Each round unpacks into a new file, as loading resources does.
        QBENCHMARK
        {
            Base64TextToFile(
                FileToBase64Text(source),
                GenerateName(dir.path(), QStringLiteral("out"), QStringLiteral(".bin")));
        }
    }

    // The conversions alone, without the file system.
    void base64InMemory_data() { base64_data(); }
    void base64InMemory()
    {
        QFETCH(int, size);
        const QByteArray bytes(size, 'x');
        QBENCHMARK
        {
            Base64TextToBytes(BytesToBase64Text(bytes));
        }
    }

    void names()
    {
        QBENCHMARK
        {
            TickName(QStringLiteral("shape"), QStringLiteral(".gif"));
            NextNumberedName(QStringLiteral("image09.gif"));
            HtmlToColor(ColorToHtml(0x123456));
            CleanFileName(QStringLiteral("my page: 1?"));
        }
    }
};

QTEST_GUILESS_MAIN(BenchHelpers)
#include "bench_helpers.moc"
