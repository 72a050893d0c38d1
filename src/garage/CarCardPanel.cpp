/*
 * Fills the garage's card for one car out of a list. The name, standing and coin depend on that
 * car alone, while each bar also depends on the figures of the other cards, so Show needs the
 * whole list on each call. Widgets that are not set are skipped.
 */
#include "garage/CarCardPanel.h"

#include <algorithm>

#include "garage/CarCard.h"
#include "platform/scene/FieldCodec.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace crumple::garage {

namespace {

constexpr platform::Color SelectedColor = {0.45f, 0.9f, 0.35f, 1};
constexpr platform::Color OwnedColor = {1, 1, 1, 1};
constexpr platform::Color PriceColor = {1, 0.85f, 0.2f, 1};

}  // namespace

void CarCardPanel::Show(const std::vector<const CarCard*>& cards, int index, CarStanding where,
                        int price) {
    // An index outside the list, as with an empty one, leaves the card as it was.
    if (index < 0 || index >= static_cast<int>(cards.size()))
        return;
    const CarCard* card = cards[static_cast<std::size_t>(index)];
    if (carName)
        carName->text = card ? card->Title() : "";
    if (standing) {
        standing->text = where == CarStanding::Selected ? "SELECTED"
                         : where == CarStanding::Owned  ? "OWNED"
                                                        : std::to_string(price);
        standing->color = where == CarStanding::Selected ? SelectedColor
                          : where == CarStanding::Owned  ? OwnedColor
                                                         : PriceColor;
    }
    if (priceCoin)
        priceCoin->SetActive(where == CarStanding::ForSale);

    std::vector<CarFigures> all;
    for (const CarCard* c : cards) {
        if (c)
            all.push_back(c->Figures());
    }
    // A null card gets default figures here, but they are never displayed: its bars go to 0 and
    // its texts are blanked below.
    CarFigures shown = card ? card->Figures() : CarFigures{};
    for (int f = 0; f < CarFigures::Count; ++f) {
        auto figure = static_cast<CarFigures::Figure>(f);
        // Starting from the shown car's own value keeps the range valid even when no other card
        // exists.
        float lo = shown[figure], hi = shown[figure];
        for (const CarFigures& other : all) {
            lo = std::min(lo, other[figure]);
            hi = std::max(hi, other[figure]);
        }
        // With values 100, 150 and 200, the middle car fills 0.2 + 0.8 * 50 / 100 = 0.6. When all
        // are equal the bar is full, which also avoids dividing by zero.
        float fill = hi > lo ? MinFill + (1 - MinFill) * (shown[figure] - lo) / (hi - lo) : 1.0f;
        auto i = static_cast<std::size_t>(f);
        if (i < bars.size() && bars[i])
            bars[i]->fillAmount = card ? fill : 0.0f;
        if (i < figures.size() && figures[i])
            figures[i]->text = card ? FigureText(figure, shown[figure]) : "";
    }
}

void CarCardPanel::DescribeFields(platform::FieldList<CarCardPanel>& fields) {
    fields.Field("carName", &CarCardPanel::carName)
        .Field("standing", &CarCardPanel::standing)
        .Field("priceCoin", &CarCardPanel::priceCoin)
        .Field("bars", &CarCardPanel::bars)
        .Field("figures", &CarCardPanel::figures);
}

}  // namespace crumple::garage
