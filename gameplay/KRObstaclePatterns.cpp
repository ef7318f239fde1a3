/*
 * Holds the slot patterns as rows of text and turns them into lists of types. Each table is parsed
 * on the first call of its function, and later calls return the same list.
 */
#include "gameplay/KRObstaclePatterns.h"

#include <initializer_list>

namespace {

std::vector<ObstaclePattern> fromTexts(std::initializer_list<const char*> texts) {
    std::vector<ObstaclePattern> patterns;
    for (const char* text : texts) patterns.push_back(obstaclePatternFromText(text));
    return patterns;
}

}  // namespace

ObstaclePattern obstaclePatternFromText(const char* slots) {
    ObstaclePattern pattern;
    // An x is a gap, a g a stone with gold, and any other character a plain stone, so "oxg" gives
    // stone, gap, supply. Null or empty text gives an empty pattern.
    for (const char* c = slots; c && *c; ++c)
        pattern.push_back(*c == 'x' ? ObstacleGap : *c == 'g' ? ObstacleSupply : ObstacleStone);
    return pattern;
}

const std::vector<ObstaclePattern>& openingFirstPatterns() {
    static const std::vector<ObstaclePattern> patterns = fromTexts({
        "ooooogxoxoxgxooxogxogxoooxgogxoogxoogoxoogoxoogoxg",
        "oooooogxoxoxgxooxogxogxoogxoogxoogxoogoxoogoxoogoxo",
        "oooxoogxooxogxooxgxoxoogxoogxooxogxoogoxoogoxoogoxo",
        "oooxoxgxoxogxooxogxoooxoogxoogxoogoxoogoxoogoxoxog",
    });
    return patterns;
}

const std::vector<ObstaclePattern>& openingSecondPatterns() {
    static const std::vector<ObstaclePattern> patterns = fromTexts({
        "ooxoxgoxoxogoxogooxogoxooxoxgoxogoxogoo",
        "oxogxogoxogooxogoxooxoxgxogxogoxoogoxogo",
        "ooxogogooxogogoxogooxoooxooxoxgoxogogooo",
        "oogoogoxogogoogoxogooxogogoxooxooxogoo",
    });
    return patterns;
}

// In all three tables no row has two gaps side by side or a gap at either end, so gaps never meet
// even where patterns join. A new row has to keep to this.
const std::vector<ObstaclePattern>& endlessPatterns() {
    static const std::vector<ObstaclePattern> patterns = fromTexts({
        "ooxgxoxgooxgooxoxgoxoxogxoxoogoxogoxooxgxooxogxooooxgo",
        "ooxgoooooxooogoxooooxogoxooxoxgoxogoooooxoogoooxoooogo",
        "ooxgxoxogoxogoxoxgoxoxogxoxoogoxoogxooxoxogxooxoogoxog",
        "ooxgoooogxooogoxoogoxoooxogxoxgoxooogoooxoogoooxoooogo",
        "oxogooxoooogooxooxogoxoooxogoooooxogoooxooogoxooooogoxoo",
    });
    return patterns;
}
