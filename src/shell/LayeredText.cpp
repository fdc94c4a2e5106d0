/*
 * Writes one string, size or colour to the assigned layers and skips those left null, so an object
 * may use fewer than three.
 */
#include "shell/LayeredText.h"

#include "shell/ColorHelper.h"

namespace shell {

void LayeredText::Text(const std::string& content) {
  for (engine::Text* layer : {mainTxt, subTxt, shadowTxt})
    if (layer) layer->text = content;
}

void LayeredText::Text(const std::string& content, engine::Color colorMain, engine::Color colorShadow) {
  Text(content);
  // The sub layer takes the text but keeps its own colour, here and in Color.
  if (mainTxt) mainTxt->color = colorMain;
  if (shadowTxt) shadowTxt->color = colorShadow;
}

void LayeredText::Color(const std::string& mainHexColor, const std::string& shadowHexColor) {
  if (mainTxt) mainTxt->color = ColorHelper::HexToColor(mainHexColor);
  if (shadowTxt) shadowTxt->color = ColorHelper::HexToColor(shadowHexColor);
}

void LayeredText::SetFontSize(float size) {
  for (engine::Text* layer : {mainTxt, subTxt, shadowTxt})
    if (layer) layer->fontSize = size;
}

}  // namespace shell
