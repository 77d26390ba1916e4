// Reading stored course text: the program's decoding path (CipherHex + HexToText, as every window
// reads a field) against a bare OpenSSL des-ede-cbc decryption of the same enciphered bytes.
//
//   build/bench/bench_decode   (prints both throughputs and their ratio at the end)
#include "frame/mdlEncrypt.h"
#include "platform/AppPath.h"
#include "platform/InstallationSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The least size of the corpus, counted in enciphered bytes and not in the hexadecimal digits of
// the stored form, which are twice as many.
constexpr qsizetype kCipherBytes = 10 * 1024 * 1024;

const char *const kEnglish[] = { "I", "you", "we", "they", "the", "a", "little", "old", "red", "house",
    "river", "morning", "teacher", "bicycle", "window", "garden", "always", "never", "quickly", "slowly",
    "walks", "reads", "opens", "closes", "found", "lost", "bought", "yesterday", "tomorrow", "near", "under",
    "after", "before", "because", "and", "but", "with", "without", "beautiful", "difficult", "letter",
    "station", "isn't", "don't", "o'clock", "well-known", "Mr.", "Mrs.", "Anna", "Peter" };
const char *const kChinese[] = { "我们", "今天", "早上", "老师", "自行车", "窗户", "花园", "总是", "从来不",
    "很快地", "慢慢地", "走路", "读书", "打开", "关上", "找到了", "丢了", "买了", "昨天", "明天", "附近",
    "下面", "以后", "以前", "因为", "而且", "但是", "一起", "没有", "美丽的", "困难的", "一封信", "车站",
    "河边", "小房子", "红色的" };
const char *const kPunctuation[] = { "，", "。", "？", "！", "、" };

// fields and cipherBytes must grow together: both benchmarks report their throughput over
// cipherBytes.size(), so the ratio means something only while the two hold the same data.
struct Corpus {
    std::vector<QString> fields; // stored form, as the content table holds it
    std::vector<unsigned char> cipherBytes; // the same fields as enciphered bytes, one after another
    QString key;
};

QString englishSentence(std::mt19937 &rng)
{
    // The distribution includes both of its ends, hence the - 1 for the last valid index.
    std::uniform_int_distribution<int> count(5, 16), word(0, std::size(kEnglish) - 1);
    QString s;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
        if (i)
            s += u' ';
        s += QString::fromUtf8(kEnglish[word(rng)]);
    }
    // count yields at least 5 words, so s is not empty here.
    s[0] = s[0].toUpper();
    return s + (rng() % 4 == 0 ? QStringLiteral("?") : QStringLiteral("."));
}

QString chineseSentence(std::mt19937 &rng, bool note)
{
    std::uniform_int_distribution<int> count(4, 14), word(0, std::size(kChinese) - 1),
        punct(0, std::size(kPunctuation) - 1);
    QString s;
    // word draws an index for kChinese; the modulo keeps it inside kEnglish whatever the lengths
    // of the two lists. The English word makes this a field of mixed text.
    if (note)
        s += QStringLiteral("注意：") + QString::fromUtf8(kEnglish[word(rng) % std::size(kEnglish)]) + u' ';
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
        s += QString::fromUtf8(kChinese[word(rng)]);
        // A mark follows the fourth, eighth and twelfth word.
        if (i % 4 == 3)
            s += QString::fromUtf8(kPunctuation[punct(rng)]);
    }
    return s + QStringLiteral("。");
}

Corpus &corpus()
{
    // Built once, at the first call. That call must come after main has written the settings file
    // and reloaded it, because the cipher keys come from there.
    static Corpus c = [] {
        Corpus c;
        c.key = mdlEncrypt::GetCipherKey(0);
        // With a fixed seed, each run with the same standard library measures the same text.
        std::mt19937 rng(20261231);
        qsizetype total = 0;
        int tenths = 0;
        auto add = [&](const QString &text) {
            const QString stored = mdlEncrypt::EncodeField(text);
            // The bytes are taken from the stored field itself, so both benchmarks decipher
            // exactly the same data.
            const QByteArray bytes = mdlEncrypt::HexToBytes(stored);
            c.cipherBytes.insert(c.cipherBytes.end(), bytes.begin(), bytes.end());
            c.fields.push_back(stored);
            total += bytes.size();
        };
        // The size is looked at only before each round, so the corpus ends at the limit or
        // slightly above it.
        while (total < kCipherBytes) {
            add(englishSentence(rng));
            add(chineseSentence(rng, false));
            if (rng() % 3 == 0)
                add(chineseSentence(rng, true));
            // Two short numeric fields, like a sentence's start and end marks. The end lies 20 to
            // 79 after the start: with a draw of 35 the first pair is 0 and 55, and the next round
            // starts at 55.
            add(QString::number(tenths));
            tenths += 20 + int(rng() % 60);
            add(QString::number(tenths));
        }
        return c;
    }();
    return c;
}

void BM_ReadingPath(benchmark::State &state)
{
    const Corpus &c = corpus();
    for (auto _ : state) {
        for (const QString &field : c.fields) {
            // The key is fetched anew for each field, so that cost is measured along with the
            // deciphering and the conversion to text.
            QString text
                = mdlEncrypt::HexToText(mdlEncrypt::CipherHex(0, mdlEncrypt::GetCipherKey(0), field));
            benchmark::DoNotOptimize(text);
        }
    }
    // Counts enciphered bytes, as BM_RawOpenSsl does. This call also creates the bytes_per_second
    // counter that RatioReporter looks for.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.cipherBytes.size()));
    state.counters["fields"] = double(c.fields.size());
}

void BM_RawOpenSsl(benchmark::State &state)
{
    const Corpus &c = corpus();
    const QByteArray key = mdlEncrypt::HexToBytes(c.key);
    // EVP_DecryptUpdate can need room for one cipher block beyond its input, which is 8 bytes for
    // DES; the 16 spare bytes cover it.
    std::vector<unsigned char> out(c.cipherBytes.size() + 16);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(
        EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    static const unsigned char iv[8] = {};
    for (auto _ : state) {
        int written = 0;
        // Starting afresh in each pass resets the chaining state left by the last one. OpenSSL
        // takes 16 key bytes from the pointer without knowing the array's length, so the key must
        // have at least 32 hexadecimal digits.
        EVP_DecryptInit_ex(ctx.get(), EVP_des_ede_cbc(), nullptr,
            reinterpret_cast<const unsigned char *>(key.constData()), iv);
        // With padding on, the last block would be held back for a final call, which is not made
        // here.
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
        EVP_DecryptUpdate(ctx.get(), out.data(), &written, c.cipherBytes.data(), int(c.cipherBytes.size()));
        // These two lines keep the compiler from dropping the work, as out is never read.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.cipherBytes.size()));
}

// Both run in turns, several times each, so a busy machine slows both alike; the medians count.
BENCHMARK(BM_ReadingPath)
    ->Name("ReadingPath")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
// The name must match the one main looks up in bytesPerSecond.
BENCHMARK(BM_RawOpenSsl)
    ->Name("RawOpenSsl")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Keeps the console output and remembers each benchmark's throughput for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> bytesPerSecond;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            const auto it = r.counters.find("bytes_per_second");
            // Mean, deviation and median arrive under the same function name, so without this test
            // a later aggregate would overwrite the median.
            if (it != r.counters.end() && (r.run_type == Run::RT_Iteration || r.aggregate_name == "median"))
                bytesPerSecond[r.run_name.function_name] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("installation.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write("[Cipher]\nCommon=5B0E91C4A73D28F66A1D0C39E48B72F5\nKey0=C81F06A9E3B45D7281F9A0C6D3E5B147\n"
              "Key1=0F4D8A2B6C1E9375A8D4F0B2C6E19A53\n");
    // Closing writes out what QFile still buffers, so the reload below finds the whole file.
    ini.close();
    AppPath::setProgramFolder(dir.path());
    InstallationSettings::reload();

    // Turns instead of one benchmark after the other, unless the command line says otherwise.
    std::vector<char *> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Placed right after the program name and before the user's arguments, so that the same flag
    // given on the command line is parsed later and wins.
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    // Builds the corpus before any benchmark starts, which keeps its cost out of the timings.
    const Corpus &c = corpus();
    std::printf("%zu fields, %zu enciphered bytes (%lld hexadecimal digits stored)\n", c.fields.size(),
        c.cipherBytes.size(), static_cast<long long>(2 * c.cipherBytes.size()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // operator[] yields 0 for a benchmark that a filter left out, and the ratio is then not
    // printed.
    const double path = reporter.bytesPerSecond["ReadingPath"];
    const double raw = reporter.bytesPerSecond["RawOpenSsl"];
    if (path > 0 && raw > 0)
        std::printf(
            "\nmedian throughput over the enciphered bytes: reading path %.1f MiB/s, raw OpenSSL %.1f MiB/s, "
            "ratio %.1f%%\n",
            path / 1048576.0, raw / 1048576.0, 100.0 * path / raw);
    benchmark::Shutdown();
    return 0;
}
