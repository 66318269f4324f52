#pragma once
// The product's own values: where users write to and read about it, and the names the about
// box credits.
namespace vrl {

inline constexpr char SupportMailAddress[] = "support@vorlane.example.org";
inline constexpr char ProductWebSite[] = "https://vorlane.example.org/";
inline constexpr char ProductMaker[] = "Kalvern Software";
inline constexpr char ProductAuthor[] = "Ilya Kalvern";
inline constexpr char ProductPlace[] = "Novosibirsk";
inline constexpr char ProductYear[] = "2006";
// The web page of the skin pack, credited in the skin dialog.
inline constexpr char SkinPackWebSite[] = "https://skins.example.org/";

} // namespace vrl
