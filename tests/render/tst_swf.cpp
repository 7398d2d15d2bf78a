// Flash movies: the frame size from the SWF header (plain and zlib-compressed), refusals of
// what is no movie, and the still picture that stands for the first frame.
#include "../common/TestSwf.h"
#include "cwFlashStill.h"
#include "cwSwfHeader.h"

#include <QtTest>

class TestSwf : public QObject
{
    Q_OBJECT

private slots:
    void header_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("compressed");
        const QByteArray fws = MakeSwf(550, 400, false);
        const QByteArray cws = MakeSwf(550, 400, true);
        QTest::newRow("FWS") << fws << true << 550 << 400 << false;
        QTest::newRow("CWS") << cws << true << 550 << 400 << true;
        QTest::newRow("CWS small rect bits") << MakeSwf(8, 6, true, 12) << true << 8 << 6 << true;
        QTest::newRow("FWS widest rect bits")
            << MakeSwf(8000, 20, false, 31) << true << 8000 << 20 << false;
        // 1 twip short of a whole pixel is dropped, as integer division does.
        QByteArray odd = fws.left(8) + SwfRect(16, 0, 219, 0, 40) + QByteArray(6, '\0');
        QTest::newRow("twips rounded down") << odd << true << 10 << 2 << false;
        QByteArray offset = fws.left(8) + SwfRect(16, -200, 1800, 100, 500) + QByteArray(6, '\0');
        QTest::newRow("rectangle not at 0") << offset << true << 100 << 20 << false;
        QTest::newRow("FWS truncated in rect") << fws.left(11) << false << 0 << 0 << false;
        QTest::newRow("header only") << fws.left(8) << false << 0 << 0 << false;
        QTest::newRow("CWS truncated stream") << cws.left(9) << false << 0 << 0 << false;
        QByteArray broken = cws;
        broken[8] = 'Q';
        QTest::newRow("CWS not zlib") << broken << false << 0 << 0 << false;
        QTest::newRow("GIF") << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13) << false << 0
                             << 0 << false;
        QByteArray lzma = fws;
        lzma[0] = 'Z';
        QTest::newRow("ZWS not read") << lzma << false << 0 << 0 << false;
        QTest::newRow("empty frame") << MakeSwf(0, 300, false) << false << 0 << 0 << false;
        QTest::newRow("frame beyond 8192")
            << MakeSwf(9000, 300, false, 20) << false << 0 << 0 << false;
        QTest::newRow("empty") << QByteArray() << false << 0 << 0 << false;
    }
    void header()
    {
        QFETCH(QByteArray, bytes);
        TSwfHeader h;
        QTEST(ParseSwfHeader(bytes, h), "valid");
        QTEST(h.width, "width");
        QTEST(h.height, "height");
        QTEST(h.compressed, "compressed");
    }

    void headerFromFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("movie.swf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A compressed movie with a large body: only its start is read.
        QByteArray body = MakeSwf(320, 240, true);
        body += QByteArray(200000, 'z');
        f.write(body);
        f.close();
        TSwfHeader h;
        QVERIFY(ReadSwfHeader(path, h));
        QCOMPARE(QSize(h.width, h.height), QSize(320, 240));
        QVERIFY(!ReadSwfHeader(dir.filePath("missing.swf"), h));
    }

    // The still has the frame size and comes out the same every time; a different name or
    // size gives a different picture.
    void stillIsDeterministic()
    {
        const QImage a = DrawFlashStill("intro.swf", 12345, 320, 240);
        QCOMPARE(a.size(), QSize(320, 240));
        QCOMPARE(DrawFlashStill("intro.swf", 12345, 320, 240), a);
        QVERIFY(DrawFlashStill("other.swf", 12345, 320, 240) != a);
        QVERIFY(DrawFlashStill("intro.swf", 999, 320, 240) != a);
        // The text is drawn: not one flat colour in the middle band.
        QSet<QRgb> colours;
        for (int y = 100; y < 160; ++y)
            for (int x = 0; x < 320; ++x)
                colours.insert(a.pixel(x, y));
        QVERIFY(colours.size() > 2);
        QCOMPARE(DrawFlashStill("tiny.swf", 1, 3, 2).size(), QSize(3, 2));
    }
};

QTEST_MAIN(TestSwf)
#include "tst_swf.moc"
