-- vector.lua - two-dimensional vectors with a metatable.
local Vector = {}
Vector.__index = Vector

--[[ Makes a vector; missing coordinates count as zero. ]]
function Vector.new(x, y)
  return setmetatable({ x = x or 0, y = y or 0 }, Vector)
end

function Vector.__add(a, b)
  return Vector.new(a.x + b.x, a.y + b.y)
end

local function length(v)
  return math.sqrt(v.x * v.x + v.y * v.y)
end

function Vector:__tostring()
  return string.format("(%g, %g)", self.x, self.y)
end

local sum = Vector.new(3, 0) + Vector.new(0, 4)
for _, label in ipairs({ "sum", 'length' }) do
  if label == "sum" then
    print(label, tostring(sum))
  else
    print(label, length(sum))
  end
end
