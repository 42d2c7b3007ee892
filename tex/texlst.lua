-- texlst.lua - font loading for texlst.tex under plain luatex (no fontspec,
-- no luaotfload): a font named "file:NAME.ttf" (or .otf) is read with
-- luatex's own font loader and set up with Unicode code points, so UTF-8
-- listings show their characters; every other name is a TFM font as usual.
-- Covered by tests/tex/typeset.sh with the luatex engine.

local texlst = {}

-- Code point as the UTF-16 hex text a ToUnicode map wants.
local function tounicode(u)
  if u < 0x10000 then
    return string.format('%04X', u)
  end
  u = u - 0x10000
  return string.format('%04X%04X', 0xD800 + (u >> 10), 0xDC00 + (u & 0x3FF))
end

local function find_font(file)
  return kpse.find_file(file, 'truetype fonts')
      or kpse.find_file(file, 'opentype fonts')
      or kpse.find_file(file)
end

-- Builds the font table for a TrueType/OpenType file at size (scaled
-- points; a negative size is a scale factor times 1000, design size 10pt).
local function load_outline(path, size)
  local handle = fontloader.open(path)
  if not handle then
    return nil
  end
  local raw = fontloader.to_table(handle)
  fontloader.close(handle)
  if size < 0 then
    size = math.floor(-size * 655360 / 1000)
  end
  local scale = size / raw.units_per_em
  local characters = {}
  local unicode_of = raw.map and raw.map.map or {}
  for u, index in pairs(unicode_of) do
    local g = raw.glyphs[index]
    if g and u >= 0 then
      local bb = g.boundingbox or { 0, 0, 0, 0 }
      characters[u] = {
        index = index,
        width = math.floor((g.width or 0) * scale + 0.5),
        height = math.max(0, math.floor(bb[4] * scale + 0.5)),
        depth = math.max(0, math.floor(-bb[2] * scale + 0.5)),
        tounicode = tounicode(u),
      }
    end
  end
  local space = characters[32] and characters[32].width or math.floor(size / 2)
  local x = characters[120]
  return {
    name = raw.fontname,
    fullname = raw.fullname or raw.fontname,
    psname = raw.fontname,
    filename = path,
    type = 'real',
    format = path:lower():match('%.otf$') and 'opentype' or 'truetype',
    embedding = 'subset',
    encodingbytes = 2,
    size = size,
    designsize = size,
    units_per_em = raw.units_per_em,
    characters = characters,
    cidinfo = { registry = 'Adobe', ordering = 'Identity', supplement = 0, version = 1 },
    parameters = {
      slant = 0,
      space = space,
      space_stretch = 0,
      space_shrink = 0,
      x_height = x and x.height or math.floor(size / 2),
      quad = size,
      extra_space = 0,
    },
  }
end

-- The define_font callback.
function texlst.define_font(name, size)
  local file = name:match('^file:(.+)$')
  if file then
    local path = find_font(file)
    local f = path and load_outline(path, size)
    if f then
      return f
    end
    texio.write_nl('texlst: cannot load font ' .. file .. ', using cmtt10')
    name = 'cmtt10'
  end
  return font.read_tfm(name, size)
end

-- Whether a font file can be found (the macro file falls back to Computer
-- Modern when it cannot).
function texlst.have_font(file)
  return find_font(file) ~= nil
end

-- Under LaTeX (luatexbase present) luaotfload loads the fonts and reads
-- "file:" names itself; plain luatex has no font loader but this one.
if not luatexbase then
  callback.register('define_font', texlst.define_font)
end
pdf.setgentounicode(1)
return texlst
