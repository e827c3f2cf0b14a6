// Block strings: building from any name and data, then splitting, gives the
// texts back within their cuts; neither export writes past the sizes the
// caller is told to provide. The input's first byte chooses the code page:
// building cuts each text before a two-byte character that would not fit
// whole, splitting goes byte by byte.
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "morvex.h"
#include "system_settings.h"

namespace {

constexpr std::size_t kNameMax = 32;
constexpr std::size_t kDataMax = 255;
constexpr std::size_t kBlockSize = kNameMax + 1 + kDataMax + 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const std::size_t settings = fuzz::ChooseCodePage(bytes, size);
    fuzz::Fields fields(bytes + settings, size - settings);
    const std::string &name = fields[0];
    const std::string &data = fields[1];
    const std::string input = name + "|" + data;

    fuzz::Buffer nameIn(name), dataIn(data), block(std::string(), kBlockSize);
    UtlBuildBlock(nameIn.data(), dataIn.data(), block.data());
    const std::string cutName = fuzz::WholeChars(name, kNameMax);
    const std::string cutData = fuzz::WholeChars(data, kDataMax);
    const std::string expected = cutName + "|" + cutData;
    fuzz::Require(block.data() == expected, "build joins the cut texts with one bar", input,
                  "block: " + fuzz::Escaped(block.data()));
    fuzz::Require(nameIn.data() == name && dataIn.data() == data, "build leaves its inputs alone",
                  input);

    // Split with outputs of exactly the documented sizes: 33 bytes for the
    // name, the rest of the block and its NUL for the data.
    const std::size_t bar = cutName.find('|');
    const std::string wantName = cutName.substr(0, bar);
    const std::string wantData = bar == std::string::npos
                                     ? cutData
                                     : expected.substr(bar + 1);
    fuzz::Buffer nameOut(std::string(), kNameMax + 1), dataOut(std::string(), wantData.size() + 1);
    UtlSplitBlock(block.data(), nameOut.data(), dataOut.data());
    fuzz::Require(nameOut.data() == wantName, "split gives the name back up to its first bar", input,
                  "name: " + fuzz::Escaped(nameOut.data()));
    fuzz::Require(dataOut.data() == wantData, "split gives the data back", input,
                  "data: " + fuzz::Escaped(dataOut.data()));
    fuzz::Require(block.data() == expected, "split leaves the block alone", input);

    // Splitting any text, not only built ones: the name is its first 32
    // bytes before the first bar, the data everything after that bar.
    const std::string &any = fields[2];
    const std::size_t anyBar = any.find('|');
    const std::string anyName = any.substr(0, anyBar).substr(0, kNameMax);
    const std::string anyData = anyBar == std::string::npos ? std::string() : any.substr(anyBar + 1);
    fuzz::Buffer anyIn(any), anyNameOut(std::string(), kNameMax + 1),
        anyDataOut(std::string(), anyData.size() + 1);
    UtlSplitBlock(anyIn.data(), anyNameOut.data(), anyDataOut.data());
    fuzz::Require(anyNameOut.data() == anyName && anyDataOut.data() == anyData,
                  "split of any text cuts at its first bar", any);
    fuzz::Buffer dataOnly(std::string(), anyData.size() + 1);
    UtlSplitBlock(anyIn.data(), nullptr, dataOnly.data());
    fuzz::Require(dataOnly.data() == anyData, "split without a name output still finds the data",
                  any);
    return 0;
}
