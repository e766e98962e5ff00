#pragma once
// The shop screen's shapes, drawn once at start like the other screens' art: entry cards
// ("shop_card", "shop_card_selected"), the lock ("shop_padlock"), page dots (the current page
// "shop_dot_on", the other "shop_dot_off"), page arrows ("shop_arrow_left", "shop_arrow_right"), the video mark
// ("shop_video") and the three layers of a skin's avatar ("shop_avatar_shirt", "shop_avatar_head",
// "shop_avatar_cap"; shirt and cap are white, tinted per skin in data).
namespace ShopArt {

// Registers the textures (once per run; also done before any scene is read).
void MakeScreenArt();

}  // namespace ShopArt
