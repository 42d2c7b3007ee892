-- texlst.lua - font loading for texlst.tex under plain luatex (no fontspec,
-- no luaotfload): a font named "file:NAME.ttf" (or .otf) is read with
-- luatex's own font loader and set up with Unicode code points, so UTF-8
-- listings show their characters; every other name is a TFM font as usual.
-- Covered by tests/tex/typeset.sh with the luatex engine.

local texlst = {}

-- Private code point that stands for U+FFFD in the listing fonts (see
-- load_outline and the listing filter).
texlst.placeholder = 0x10FFFD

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

local raw_fonts = {} -- fontloader tables by path, read once per run

-- Builds the font table for a TrueType/OpenType file at size (scaled
-- points; a negative size is a scale factor times 1000, design size 10pt).
local function load_outline(path, size)
  local raw = raw_fonts[path]
  if not raw then
    local handle = fontloader.open(path)
    if not handle then
      return nil
    end
    raw = fontloader.to_table(handle)
    fontloader.close(handle)
    raw_fonts[path] = raw
  end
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
  -- The placeholder of the listing filter below: the font's U+FFFD glyph
  -- under a private code point (luatex takes a U+FFFD in its input for a
  -- decoding error), read back from the PDF as U+FFFD.
  if characters[0xFFFD] then
    local mark = {}
    for k, v in pairs(characters[0xFFFD]) do
      mark[k] = v
    end
    characters[texlst.placeholder] = mark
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
    tounicode = 1, -- the characters' tounicode entries name their text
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

-- A style of a family ("Family-Oblique.ttf") lacks some glyphs of its
-- regular face ("Family.ttf"): those are taken from the regular face, so a
-- character shows in every face or in none.
local function fill_from_regular(f, file, size)
  local family, ext = file:match('^(.+)%-%a+(%.%a+)$')
  local path = family and find_font(family .. ext)
  local regular = path and load_outline(path, size)
  if not regular then
    return
  end
  local missing = {}
  for u, c in pairs(regular.characters) do
    if not f.characters[u] then
      missing[u] = c
    end
  end
  if next(missing) == nil then
    return
  end
  local id = font.define(regular)
  f.fonts = { { id = 0 }, { id = id } }
  for u, c in pairs(missing) do
    f.characters[u] = {
      width = c.width, height = c.height, depth = c.depth, tounicode = c.tounicode,
      commands = { { 'slot', 2, u } },
    }
  end
end

-- The define_font callback.
function texlst.define_font(name, size)
  local file = name:match('^file:(.+)$')
  if file then
    local path = find_font(file)
    local f = path and load_outline(path, size)
    if f then
      fill_from_regular(f, file, size)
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

-- ---------------------------------------------------------------------------
-- Listing input filter.  Between listing_begin() and listing_end() every
-- input line passes through a process_input_buffer callback before TeX
-- reads it, so that no character of a listing can vanish or turn into
-- syntax:
--   - a byte that is not part of well-formed, shortest-form UTF-8 (an
--     overlong form, a surrogate, anything above U+10FFFF, a stray or
--     missing continuation byte) becomes U+FFFD, one per byte, so it can
--     neither act as the ASCII character an overlong form encodes nor
--     swallow the bytes after it;
--   - an invisible or bidirectional control, a C1 control, and every
--     character the listing fonts lack (or hold only as a zero-width glyph)
--     becomes U+FFFD, one column, and the log names it once.
-- Lines without a byte of 128 or above are left alone (the callback then
-- returns nothing, which leaves the line as it is).  Covered by
-- tests/tex/hostile.py.

local placeholder = texlst.placeholder

-- Characters that must never reach the page as themselves: they show
-- nothing or reorder what follows.
local hidden_ranges = {
  { 0x0080, 0x009F }, -- C1 controls
  { 0x00AD, 0x00AD }, -- soft hyphen
  { 0x034F, 0x034F }, -- combining grapheme joiner
  { 0x061C, 0x061C }, -- Arabic letter mark
  { 0x115F, 0x1160 }, -- Hangul fillers
  { 0x17B4, 0x17B5 }, -- Khmer inherent vowels
  { 0x180B, 0x180F }, -- Mongolian variation selectors and vowel separator
  { 0x200B, 0x200F }, -- zero-width space, joiners, direction marks
  { 0x2028, 0x202E }, -- line and paragraph separators, embeddings, overrides
  { 0x2060, 0x206F }, -- word joiner, invisible operators, isolates
  { 0x3164, 0x3164 }, -- Hangul filler
  { 0xFE00, 0xFE0F }, -- variation selectors
  { 0xFEFF, 0xFEFF }, -- zero-width no-break space (byte order mark)
  { 0xFFA0, 0xFFA0 }, -- halfwidth Hangul filler
  { 0xFFF9, 0xFFFB }, -- interlinear annotation controls
  { 0x1BCA0, 0x1BCA3 }, -- shorthand format controls
  { 0x1D173, 0x1D17A }, -- musical format controls
  { 0xE0000, 0xE0FFF }, -- tags and variation selectors supplement
}

-- Combining marks: zero width by nature, they stand on the character before.
local combining_ranges = {
  { 0x0300, 0x036F }, { 0x1AB0, 0x1AFF }, { 0x1DC0, 0x1DFF },
  { 0x20D0, 0x20FF }, { 0xFE20, 0xFE2F },
}

local function in_ranges(ranges, u)
  for _, r in ipairs(ranges) do
    if u >= r[1] and u <= r[2] then
      return true
    end
  end
  return false
end

-- State of the filter; nil outside a listing.
local filter = nil

-- Why code point u cannot be shown as itself, or nil when it can.
local function reason(u)
  if in_ranges(hidden_ranges, u) then
    return 'invisible or bidirectional control'
  end
  for _, chars in ipairs(filter.fonts) do
    local c = chars[u]
    if not c then
      return 'not in the listing font'
    end
    if (c.width or 0) == 0 and not in_ranges(combining_ranges, u) then
      return 'zero width in the listing font'
    end
  end
  return nil
end

-- The text TeX gets for code point u (its UTF-8 bytes in `bytes`).
local function show(u, bytes)
  local known = filter.seen[u]
  if known == nil then
    local why = reason(u)
    known = why == nil
    filter.seen[u] = known
    if not known then
      texio.write_nl('log', string.format('texlst: U+%04X (%s) shown as %s', u, why,
        filter.mark == placeholder and 'U+FFFD' or '"?"'))
    end
  end
  return known and bytes or filter.mark_text
end

-- One mark per byte of a sequence that is not well-formed UTF-8.
local function invalid(n)
  if not filter.invalid_logged then
    filter.invalid_logged = true
    texio.write_nl('log', 'texlst: bytes that are not UTF-8 shown as '
      .. (filter.mark == placeholder and 'U+FFFD' or '"?"') .. ', one per byte')
  end
  return string.rep(filter.mark_text, n)
end

-- Rewrites one run of bytes of 128 and above.
local function fix_run(run)
  local out = {}
  local i, n = 1, #run
  while i <= n do
    local c = run:byte(i)
    local len, lo, hi = 0, 0x80, 0xBF
    if c >= 0xC2 and c <= 0xDF then
      len = 2
    elseif c >= 0xE0 and c <= 0xEF then
      len = 3
      if c == 0xE0 then lo = 0xA0 elseif c == 0xED then hi = 0x9F end
    elseif c >= 0xF0 and c <= 0xF4 then
      len = 4
      if c == 0xF0 then lo = 0x90 elseif c == 0xF4 then hi = 0x8F end
    end
    local ok = len > 0 and i + len - 1 <= n
    if ok then
      local c1 = run:byte(i + 1)
      ok = c1 >= lo and c1 <= hi
      for k = i + 2, i + len - 1 do
        local ck = run:byte(k)
        ok = ok and ck >= 0x80 and ck <= 0xBF
      end
    end
    if ok then
      local u = c & (len == 2 and 0x1F or len == 3 and 0x0F or 0x07)
      for k = i + 1, i + len - 1 do
        u = (u << 6) | (run:byte(k) & 0x3F)
      end
      out[#out + 1] = show(u, run:sub(i, i + len - 1))
      i = i + len
    else
      out[#out + 1] = invalid(1)
      i = i + 1
    end
  end
  return table.concat(out)
end

local function process_line(line)
  if not line:find('[\128-\255]') then
    return nil
  end
  return (line:gsub('[\128-\255]+', fix_run))
end

-- The listing faces, when listing_begin is called without font ids.
local face_names = { 'tlst@tt', 'tlst@sl', 'tlst@it', 'tlst@bf', 'lst@tt', 'lst@sl', 'lst@it', 'lst@bf' }

-- Starts the filter.  The arguments are the ids of the listing's fonts
-- (\fontid); without any, the fonts \tlst@tt, \tlst@sl, \tlst@it, \tlst@bf
-- (or \lst@...) that exist.  A character one of them lacks shows as the
-- placeholder: the fonts' U+FFFD glyph, or "?" when a font lacks that.
function texlst.listing_begin(...)
  if filter then
    return
  end
  filter = { fonts = {}, seen = {}, mark = placeholder }
  local ids = { ... }
  if #ids == 0 then
    for _, name in ipairs(face_names) do
      local id = font.id(name)
      if id and id > 0 then
        ids[#ids + 1] = id
      end
    end
  end
  for _, id in ipairs(ids) do
    local f = font.getfont(id)
    local chars = f and f.characters or {}
    local fffd = chars[0xFFFD]
    if not chars[placeholder] and fffd then
      -- A font not loaded by define_font above (luaotfload's, under
      -- LaTeX): the placeholder is added as a virtual character.
      local mark = { width = fffd.width, height = fffd.height, depth = fffd.depth,
                     tounicode = 'FFFD', commands = { { 'char', 0xFFFD } } }
      font.addcharacters(id, { fonts = { { id = id } }, characters = { [placeholder] = mark } })
      chars[placeholder] = mark
    end
    filter.fonts[#filter.fonts + 1] = chars
    if not chars[placeholder] then
      filter.mark = 0x3F
    end
  end
  filter.mark_text = utf8.char(filter.mark)
  if luatexbase and luatexbase.add_to_callback then
    luatexbase.add_to_callback('process_input_buffer', process_line, 'texlst.listing')
    return
  end
  -- Without luatexbase (plain luatex): chain to a callback set before.
  local previous = callback.find('process_input_buffer')
  filter.previous = previous
  if previous then
    callback.register('process_input_buffer', function(line)
      line = previous(line) or line
      return process_line(line) or line
    end)
  else
    callback.register('process_input_buffer', process_line)
  end
end

-- Stops the filter; lines read afterwards reach TeX untouched.
function texlst.listing_end()
  if not filter then
    return
  end
  if luatexbase and luatexbase.remove_from_callback then
    luatexbase.remove_from_callback('process_input_buffer', 'texlst.listing')
  else
    callback.register('process_input_buffer', filter.previous)
  end
  filter = nil
end

-- Under LaTeX (luatexbase present) luaotfload loads the fonts and reads
-- "file:" names itself; plain luatex has no font loader but this one.
if not luatexbase then
  callback.register('define_font', texlst.define_font)
end
pdf.setgentounicode(1)
return texlst
