# todo.rb - a to-do list that remembers what is done.
class TodoList
  Item = Struct.new(:title, :done)

  def initialize
    @items = []
  end

  # Adds a task; returns the list so calls can be chained.
  def add(title)
    @items << Item.new(title, false)
    self
  end

  def finish(title)
    item = @items.find { |i| i.title == title }
    raise ArgumentError, "no task #{title}" unless item
    item.done = true
  end

  def to_s
    @items.map do |i|
      (i.done ? '[x] ' : '[ ] ') + i.title
    end.join("\n")
  end
end

list = TodoList.new.add("write report").add('buy milk')
list.finish("buy milk")
puts list
