// Renders the drawn element kinds to GIF files and reports pictures per second; then lets
// ImageMagick's convert turn the same bitmaps (saved as PNG) into GIFs, one process per
// picture as a program calling it would, and reports the same figure for it.
#include "cwArtText.h"
#include "cwNavBar.h"
#include "cwWebShape.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <cstdio>
#include <ctime>
#include <functional>

#include <sys/resource.h>

namespace {

// One benchmark row. render writes the case's pictures for one run number, and bitmaps gives the
// same images so convert can be timed on them.
struct TCase
{
    QString name;
    // Divides the measured time. For example, the navigation bar writes 10 per run, so its time
    // per picture is a tenth of the time per run.
    int pictures; // GIF files one run writes
    std::function<void(const QString &folder, int run)> render;
    std::function<QList<QImage>()> bitmaps; // the same pictures as bitmaps, for the peer
};

// Builds a detached Component node whose attributes are all given as UTF-8 text. Each call appends
// a new child to doc, so every node stays alive as long as doc does.
pugi::xml_node node(pugi::xml_document &doc, std::initializer_list<std::pair<const char *, QString>> attrs)
{
    pugi::xml_node n = doc.append_child("Component");
    for (const auto &[k, v] : attrs)
        n.append_attribute(k).set_value(v.toUtf8().constData());
    return n;
}

// CPU milliseconds used so far by this process, or by its finished children. The machine
// may be shared, so CPU time is the figure to compare; wall time is reported beside it.
double cpuMs(int who)
{
    // Adds user and system time. For example, a user time of 1 s 200000 µs and a system time of 0
    // s 300000 µs gives 1000 + 500 = 1500 ms.
    rusage u{};
    getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3
           + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct TFigures
{
    // -1 in both fields means no figure was taken. A default TFigures is returned when convert is
    // not on PATH.
    double wallMs = -1;
    double cpuMs = -1;
};

// Saves each bitmap as peerN.png in folder, then runs convert once per PNG, reps times over. It
// returns the wall time and the children's CPU time, each divided by the number of processes
// started.
TFigures convertPerPicture(const QList<QImage> &bitmaps, const QString &folder, int reps)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        return {};
    QStringList pngs;
    for (int i = 0; i < bitmaps.size(); ++i) {
        pngs << QStringLiteral("%1/peer%2.png").arg(folder).arg(i);
        bitmaps[i].save(pngs.last());
    }
    // One thread: on a busy machine OpenMP workers spin and would inflate the peer's figure.
    QProcessEnvironment env;
    // A fresh QProcessEnvironment is empty, so convert sees only these four variables and nothing
    // else from this process.
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), qEnvironmentVariable("HOME"));
    env.insert(QStringLiteral("MAGICK_THREAD_LIMIT"), QStringLiteral("1"));
    env.insert(QStringLiteral("OMP_NUM_THREADS"), QStringLiteral("1"));
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs(RUSAGE_CHILDREN);
    int n = 0;
    for (int r = 0; r < reps; ++r)
        for (const QString &png : pngs) {
            QProcess p;
            p.setProcessEnvironment(env);
            // The output name is made from a copy, so the PNG path kept in pngs is unchanged;
            // peer0.png becomes peer0.gif.
            p.start(convert, {png, QString(png).replace(".png", ".gif")});
            // Waits without a time limit, so the processes run one after another and the
            // children's CPU time holds only finished ones.
            p.waitForFinished(-1);
            ++n;
        }
    return {double(t.nsecsElapsed()) / 1e6 / n, (cpuMs(RUSAGE_CHILDREN) - cpu0) / n};
}

} // namespace

int main(int argc, char **argv)
{
    // An offscreen platform lets the benchmark run without a display; a platform already set in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The default is 20 rounds, and anything below 1, including text that atoi cannot read,
    // becomes 1.
    const int reps = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    // convert is timed a quarter as often because each picture starts a process, for example 20
    // rounds gives 5, and 1 to 7 rounds give 1.
    const int peerReps = std::max(1, reps / 4);
    QTemporaryDir dir;
    pugi::xml_document doc;

    QList<TCase> cases;
    const char *groups[] = {"horizontal", "horizontal mirrored", "vertical", "vertical mirrored",
                            "diagonal", "diagonal mirrored", "other diagonal",
                            "other diagonal mirrored", "elliptic"};
    // Nine fill styles, the odd values 1 to 17 in the order of the group names. g = 8 gives 17,
    // the "elliptic" label, and the same value is used for the rounded shapes below.
    for (int g = 0; g < 9; ++g) {
        TWebShape shape;
        shape.LoadFromAttrs(TElementAttrs(node(
            doc, {{"width", "600"}, {"height", "400"}, {"fillstyle", QString::number(2 * g + 1)},
                  {"fromcolor", "#1040c0"}, {"tocolor", "#f0e020"}, {"spborder", "1"},
                  {"borderwidth", "2"}})));
        // Each run number gives its own file name (s0.gif, s1.gif, ...), and the warm-up run
        // writes s-1.gif.
        cases.append({QStringLiteral("rectangle 600x400, %1").arg(groups[g]), 1,
                      [shape, &dir](const QString &f, int r) mutable {
                          Q_UNUSED(dir);
                          shape.RenderGif(QStringLiteral("%1/s%2.gif").arg(f).arg(r));
                      },
                      [shape] { return QList<QImage>{shape.Render()}; }});
    }
    // The shapetype values 1 and 2 are labelled as the rounded rectangle and the ellipse in the
    // case names below.
    for (int type : {1, 2}) {
        TWebShape shape;
        shape.LoadFromAttrs(TElementAttrs(node(
            doc, {{"width", "600"}, {"height", "400"}, {"fillstyle", "17"}, {"radius", "60"},
                  {"fromcolor", "#ffffff"}, {"tocolor", "#2060a0"}, {"spborder", "1"},
                  {"borderwidth", "3"}, {"shapetype", QString::number(type)}})));
        cases.append({type == 1 ? "rounded rectangle 600x400, elliptic fill, border"
                                : "ellipse 600x400, elliptic fill, border",
                      1,
                      [shape](const QString &f, int r) mutable {
                          shape.RenderGif(QStringLiteral("%1/r%2.gif").arg(f).arg(r));
                      },
                      [shape] { return QList<QImage>{shape.Render()}; }});
    }
    {
        // A flat 120 x 28 button picture is written to the temporary folder so the bar has a real
        // file for normalimage.
        QImage button(120, 28, QImage::Format_RGB32);
        button.fill(qRgb(40, 90, 160));
        const QString buttonPath = dir.filePath("button.png");
        button.save(buttonPath);
        pugi::xml_node n = node(doc, {{"navwidth", "120"}, {"navheight", "28"}, {"navspace", "4"},
                                      {"navstyle", "1"}, {"fontname", "Tahoma"}, {"fontsize", "10"},
                                      {"fontcolor", "16777215"}, {"fontstyle", "1"},
                                      {"activecolor", "65535"}, {"normalimage", buttonPath},
                                      {"navcount", "5"}});
        // The five labels navtext0 to navtext4 ("Page 0" to "Page 4") are added after the node is
        // built, matching navcount 5.
        for (int i = 0; i < 5; ++i)
            n.append_attribute(("navtext" + QByteArray::number(i)).constData())
                .set_value(QStringLiteral("Page %1").arg(i).toUtf8().constData());
        TNavBar bar;
        bar.LoadFromAttrs(TElementAttrs(n));
        // RenderGifs ignores the run number and writes into the same folder each run. The peer
        // gets one bitmap for each button in each of two states, which makes the 10 pictures.
        cases.append({"navigation bar, 5 buttons (10 pictures)", 10,
                      [bar](const QString &f, int) { bar.RenderGifs(f); },
                      [bar] {
                          QList<QImage> all;
                          for (int i = 0; i < 5; ++i)
                              all << bar.ButtonBitmap(i, 0) << bar.ButtonBitmap(i, 1);
                          return all;
                      }});
    }
    {
        TArtText art;
        art.text = QStringLiteral("Welcome Home");
        art.fontName = QStringLiteral("Arial");
        art.fontSize = 36;
        art.fontStyle = 1;
        art.effect.Shadow = true;
        art.effect.ShadowBlur = 4;
        art.effect.Blur = 1;
        art.effect.Gradual = true;
        art.effect.GradualStyle = 2;
        cases.append({"art text with shadow, blur and gradient", 1,
                      [art](const QString &f, int r) {
                          art.RenderGif(QStringLiteral("%1/a%2.gif").arg(f).arg(r));
                      },
                      [art] { return QList<QImage>{art.RenderBitmap()}; }});
    }

    // pictures/s is worked out from CPU time, not wall time, and "cpu x" is the peer's CPU time
    // divided by ours.
    std::printf("%-50s %10s %9s %9s %11s %11s %7s\n", "case", "pictures/s", "cpu ms", "wall ms",
                "peer cpu ms", "peer wall", "cpu x");
    double oursTotal = 0, peerTotal = 0;
    for (const TCase &c : cases) {
        QTemporaryDir out;
        // Run number -1 gives the warm-up its own file name, and its time falls before the timer
        // starts.
        c.render(out.path(), -1); // warm-up: fonts, caches
        QElapsedTimer t;
        t.start();
        const double cpu0 = cpuMs(RUSAGE_SELF);
        for (int r = 0; r < reps; ++r)
            c.render(out.path(), r);
        // For example, 20 rounds of the navigation bar taking 400 ms is 400 / (20 * 10) = 2 ms per
        // picture, which prints 500 pictures/s.
        const double wall = double(t.nsecsElapsed()) / 1e6 / (reps * c.pictures);
        const double cpu = (cpuMs(RUSAGE_SELF) - cpu0) / (reps * c.pictures);
        // The peer's PNGs and GIFs go into the same temporary folder, which is removed at the end
        // of this loop pass.
        const TFigures peer = convertPerPicture(c.bitmaps(), out.path(), peerReps);
        oursTotal += cpu;
        peerTotal += peer.cpuMs;
        std::printf("%-50s %10.1f %9.2f %9.2f %11.2f %11.2f %7.1f\n", qPrintable(c.name),
                    1000.0 / cpu, cpu, wall, peer.cpuMs, peer.wallMs, peer.cpuMs / cpu);
    }
    // The ratio of the sums weights each case by its own time, so the slow cases count most.
    std::printf("%-50s %10s %9.2f %9s %11.2f %11s %7.1f\n", "sum of cpu ms per picture", "",
                oursTotal, "", peerTotal, "", peerTotal / oursTotal);
    // What the peer spends on a 1 x 1 picture: its start-up, included in every figure above.
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::white);
    // Run in the long-lived temporary folder with the same reps as the other peer runs, so the
    // result can be taken away from each row above.
    const TFigures startup = convertPerPicture({dot}, dir.path(), peerReps);
    std::printf("peer start-up (1 x 1 picture): %.2f cpu ms, %.2f wall ms\n", startup.cpuMs,
                startup.wallMs);
    return 0;
}
